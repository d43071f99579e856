/*
 * Checks the easing functions as plain arithmetic, then the coroutine that plays a ratio over
 * time. The curve tests call Ease with a time and a type and compare the result with hand-worked
 * numbers, with the named function for that type, or with a mirrored curve. The later tests need a
 * live zk::World, because FixedRatio and CoRun take their frame time from its clock and are not
 * handed one. The CoRun tests set that clock by hand and never tick the world, so each step of a
 * routine advances by the same chosen delta.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/World.h"
#include "game/app/ManualCoroutine.h"
#include "game/effects/Tween.h"

namespace zarvik {
namespace {

using E = EaseType;

// Pairs an ease type with the function that should compute it, so one loop can check both ways of
// reaching a curve.
struct Curve {
    E type;
    float (*fn)(float);
};

// Every named curve; InOutCirc has no operation of its own.
const Curve kCurves[] = {
    {E::InSine, Tween::InSine},
    {E::OutSine, Tween::OutSine},
    {E::InOutSine, Tween::InOutSine},
    {E::InQuad, Tween::InQuad},
    {E::OutQuad, Tween::OutQuad},
    {E::InOutQuad, Tween::InOutQuad},
    {E::InCubic, Tween::InCubic},
    {E::OutCubic, Tween::OutCubic},
    {E::InOutCubic, Tween::InOutCubic},
    {E::InQuart, Tween::InQuart},
    {E::OutQuart, Tween::OutQuart},
    {E::InOutQuart, Tween::InOutQuart},
    {E::InQuint, Tween::InQuint},
    {E::OutQuint, Tween::OutQuint},
    {E::InOutQuint, Tween::InOutQuint},
    {E::InExpo, Tween::InExpo},
    {E::OutExpo, Tween::OutExpo},
    {E::InOutExpo, Tween::InOutExpo},
    {E::InCirc, Tween::InCirc},
    {E::OutCirc, Tween::OutCirc},
    {E::InElastic, Tween::InElastic},
    {E::OutElastic, Tween::OutElastic},
    {E::InOutElastic, Tween::InOutElastic},
    {E::InBack, Tween::InBack},
    {E::OutBack, Tween::OutBack},
    {E::InOutBack, Tween::InOutBack},
    {E::InBounce, Tween::InBounce},
    {E::OutBounce, Tween::OutBounce},
    {E::InOutBounce, Tween::InOutBounce},
};

TEST(Tween, ValuesOfEveryCurve) {
    // Worked out by hand from each curve's formula.
    struct Case {
        E type;
        float t;
        float expected;
    };
    // Several InOut rows follow from the In and Out rows: InOutBounce at 0.25 is InBounce(0.5) / 2
    // = 0.1171875, and at 0.75 it is 0.5 + OutBounce(0.5) / 2 = 0.8828125. InOutBack does not
    // follow this: half of InBack(0.5) would be -0.0438, but its larger overshoot constant gives
    // -0.0997. The four OutBounce times land in the curve's four separate arcs, for example 7.5625
    // * 0.2 * 0.2 = 0.3025 in the first.
    const Case cases[] = {
        {E::Linear, 0.3f, 0.3f},
        {E::InSine, 0.5f, 0.29289322f},
        {E::OutSine, 0.5f, 0.70710678f},
        {E::InOutSine, 0.25f, 0.14644661f},
        {E::InQuad, 0.5f, 0.25f},
        {E::OutQuad, 0.25f, 0.4375f},
        {E::InOutQuad, 0.25f, 0.125f},
        {E::InOutQuad, 0.75f, 0.875f},
        {E::InCubic, 0.5f, 0.125f},
        {E::OutCubic, 0.5f, 0.875f},
        {E::InOutCubic, 0.25f, 0.0625f},
        {E::InQuart, 0.5f, 0.0625f},
        {E::OutQuart, 0.25f, 0.68359375f},
        {E::InOutQuart, 0.25f, 0.03125f},
        {E::InQuint, 0.5f, 0.03125f},
        {E::OutQuint, 0.5f, 0.96875f},
        {E::InOutQuint, 0.75f, 0.984375f},
        {E::InExpo, 0.5f, 0.03125f},
        {E::OutExpo, 0.5f, 0.96875f},
        {E::InOutExpo, 0.25f, 0.015625f},
        {E::InOutExpo, 0.75f, 0.984375f},
        {E::InCirc, 0.5f, 0.13397460f},
        {E::OutCirc, 0.5f, 0.86602540f},
        {E::InOutCirc, 0.3f, 0.3f},
        {E::InElastic, 0.9f, -0.25f},
        {E::OutElastic, 0.1f, 1.25f},
        {E::InOutElastic, 0.25f, 0.01196944f},
        {E::InOutElastic, 0.75f, 0.98803056f},
        {E::InBack, 0.5f, -0.0876975f},
        {E::OutBack, 0.5f, 1.0876975f},
        {E::InOutBack, 0.25f, -0.09968184f},
        {E::InOutBack, 0.75f, 1.09968184f},
        {E::InBounce, 0.5f, 0.234375f},
        {E::OutBounce, 0.5f, 0.765625f},
        {E::OutBounce, 0.8f, 0.94f},
        {E::OutBounce, 0.2f, 0.3025f},
        {E::OutBounce, 0.95f, 0.98453125f},
        {E::InOutBounce, 0.25f, 0.1171875f},
        {E::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Tween::Ease(c.t, c.type), c.expected, 2e-6f)
            << "type " << static_cast<int>(c.type) << " t " << c.t;
    }
}

TEST(Tween, NamedOperationsMatchEaseAndEveryCurveClamps) {
    for (const Curve& c : kCurves) {
        const int type = static_cast<int>(c.type);
        // Compared without tolerance: the named function and Ease must give the same float, not
        // merely a close one.
        for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.81f, 1.0f})
            EXPECT_EQ(c.fn(t), Tween::Ease(t, c.type)) << "type " << type << " t " << t;
        // The end values get a tolerance because a formula may miss 0 or 1 by a rounding error.
        // The clamping checks below therefore compare with Ease(0) and Ease(1) exactly, and not
        // with the literals.
        EXPECT_NEAR(Tween::Ease(0, c.type), 0, 1e-6f) << "type " << type;
        EXPECT_NEAR(Tween::Ease(1, c.type), 1, 1e-6f) << "type " << type;
        for (float below : {-0.3f, -5.0f})
            EXPECT_EQ(Tween::Ease(below, c.type), Tween::Ease(0, c.type)) << "type " << type;
        for (float above : {1.7f, 9.0f})
            EXPECT_EQ(Tween::Ease(above, c.type), Tween::Ease(1, c.type)) << "type " << type;
    }
    EXPECT_EQ(Tween::Ease(-0.3f, E::OutBounce), 0);
    EXPECT_EQ(Tween::Ease(1.7f, E::InBack), 1);
}

TEST(Tween, InAndOutCurvesMirrorEachOther) {
    // Out(t) = 1 - In(1 - t), and the symmetric InOut curves satisfy
    // f(t) + f(1 - t) = 1; a wrong constant in one branch breaks these.
    const std::pair<E, E> mirrored[] = {
        {E::InSine, E::OutSine},       {E::InQuad, E::OutQuad},   {E::InCubic, E::OutCubic},
        {E::InQuart, E::OutQuart},     {E::InQuint, E::OutQuint}, {E::InExpo, E::OutExpo},
        {E::InCirc, E::OutCirc},       {E::InBack, E::OutBack},   {E::InBounce, E::OutBounce},
        {E::InElastic, E::OutElastic},
    };
    const E symmetric[] = {E::InOutSine,  E::InOutQuad,   E::InOutCubic,
                           E::InOutQuart, E::InOutQuint,  E::InOutExpo,
                           E::InOutBack,  E::InOutBounce, E::InOutElastic};
    // Adding 0.05f repeatedly drifts a little, and 1 - t rounds again, hence the wider tolerance
    // of 1e-5.
    for (float t = 0.05f; t < 1; t += 0.05f) {
        for (auto [in, out] : mirrored)
            EXPECT_NEAR(Tween::Ease(t, out), 1 - Tween::Ease(1 - t, in), 1e-5f)
                << "type " << static_cast<int>(out) << " t " << t;
        for (E type : symmetric)
            EXPECT_NEAR(Tween::Ease(t, type) + Tween::Ease(1 - t, type), 1, 1e-5f)
                << "type " << static_cast<int>(type) << " t " << t;
    }
}

TEST(Tween, HalfwayTakesTheSecondBranchAndLinearCases) {
    // The two halves of these curves join at 0.5. The arithmetic there uses only powers of two,
    // such as 2 * 0.5 * 0.5 for the quadratic, so an exact comparison holds.
    for (E type : {E::InOutQuad, E::InOutCubic, E::InOutQuart, E::InOutQuint})
        EXPECT_EQ(Tween::Ease(0.5f, type), 0.5f) << static_cast<int>(type);
    EXPECT_EQ(Tween::Ease(0.5f, E::InOutCirc), 0.5f);
    // A number that names no curve falls back to the clamped linear ratio: 0.42 stays as it is and
    // 1.5 becomes 1.
    for (int outside : {31, -1, 1000}) {
        EXPECT_EQ(Tween::Ease(0.42f, static_cast<E>(outside)), 0.42f) << outside;
        EXPECT_EQ(Tween::Ease(1.5f, static_cast<E>(outside)), 1.0f) << outside;
    }
    EXPECT_EQ(Tween::Lerp(-2), 0);
    EXPECT_EQ(Tween::Lerp(0.25f), 0.25f);
    EXPECT_EQ(Tween::Lerp(3), 1);
}

TEST(Tween, BackCurvesOvershoot) {
    // OutBack is 1 + 2.70158 u^3 + 1.70158 u^2 with u = t - 1. Its slope is zero at u = -0.42,
    // which puts the peak of about 1.1 at t = 0.58. InBack is its mirror image, so it dips to
    // about 1 - 1.1 = -0.1, just past the bound of -0.09.
    float peak = 0, peakT = 0, dip = 0;
    for (int i = 1; i < 1000; ++i) {
        float t = i / 1000.0f;
        if (Tween::OutBack(t) > peak) {
            peak = Tween::OutBack(t);
            peakT = t;
        }
        dip = std::min(dip, Tween::InBack(t));
    }
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_NEAR(peakT, 0.58f, 0.02f);
    EXPECT_LT(dip, -0.09f);
}

TEST(Tween, FixedRatioScalesAPerFrameBlendToTheStep) {
    zk::World world;
    // Two frames of 1/60 s, so the case with a negative step must give the same 0.19 as the one
    // that passes 1/30.
    world.clock().deltaTime = 1.0f / 30;
    struct Case {
        float ratio, dt, expected;
    };
    // The ratio is meant for a 1/60 s frame, and what remains is compounded over the step: 1/30 s
    // gives 1 - 0.9 * 0.9 = 0.19, not 0.2. A step of zero blends nothing.
    const Case cases[] = {
        {0.1f, 1.0f / 60, 0.1f},
        {0.1f, 1.0f / 30, 0.19f},
        {0.5f, 0, 0},
        {0.1f, -1, 0.19f},  // negative: this frame's scaled delta time
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tween::FixedRatio(c.ratio, c.dt), c.expected, 1e-5f) << c.ratio << " " << c.dt;
}

TEST(Tween, CurveMapsTheAuthoredValueIntoTheRange) {
    const zk::AnimationCurve rising = zk::AnimationCurve::Linear(0, 0, 1, 1);
    // The arguments are curve, min, max and ratio: the curve gives 0.5 here, so the result is -0.8
    // + 0.5 * 0.5 = -0.55.
    EXPECT_NEAR(Tween::Curve(rising, -0.8f, -0.3f, 0.5f), -0.55f, 1e-6f);
    EXPECT_NEAR(Tween::Curve(rising, -1, 1, 0), -1, 1e-6f);
    EXPECT_NEAR(Tween::Curve(rising, -1, 1, 1), 1, 1e-6f);
    // The curve's own shape, not the ratio, decides: a curve that falls and
    // overshoots maps outside [min, max].
    zk::AnimationCurve falling({zk::Keyframe(0, 1.5f), zk::Keyframe(1, -0.5f)});
    // The curve starts at 1.5, so 2 + 1.5 * (4 - 2) = 5. At its end, -0.5 gives 2 - 0.5 * 2 = 1.
    EXPECT_NEAR(Tween::Curve(falling, 2, 4, 0), 5, 1e-5f);
    EXPECT_NEAR(Tween::Curve(falling, 2, 4, 1), 1, 1e-5f);
}

// Drives a routine by hand and gathers what its callback receives. GoogleTest builds a new fixture
// for each test, so calls starts empty there, but Run only adds to it: a test that runs several
// routines has to clear it between them to see one run's values alone.
class CoRunTest : public ::testing::Test {
protected:
    // Steps the routine once per "frame"; returns the callback values and the
    // number of the step in which it finished.
    std::vector<float> Run(Routine routine, int& finishedAt) {
        // Stays -1 if the routine is still running after 100 steps; the limit keeps a routine that
        // never ends from hanging the test.
        finishedAt = -1;
        for (int step = 1; step <= 100; ++step) {
            if (!routine.MoveNext()) {
                finishedAt = step;
                break;
            }
        }
        return calls;
    }
    // The callback holds a pointer to the fixture, so it must not be called after the test has
    // ended.
    std::function<void(float)> Record() {
        return [this](float ratio) { calls.push_back(ratio); };
    }
    zk::World world_;
    std::vector<float> calls;
};

TEST_F(CoRunTest, ReportsRisingRatiosEndingAtExactlyOne) {
    world_.clock().deltaTime = 1.0f / 60;
    world_.clock().unscaledDeltaTime = 1;  // must not be used
    int finishedAt;
    // 0.05 s is three frames of 1/60 s, giving ratios 1/3, 2/3 and 1. The routine still yields
    // after reporting 1, so MoveNext first returns false on the fourth step.
    std::vector<float> got = Run(Tween::CoRun(0.05f, Record(), false), finishedAt);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 1.0f / 3, 1e-4f);
    EXPECT_NEAR(got[1], 2.0f / 3, 1e-4f);
    EXPECT_EQ(got[2], 1.0f);
    EXPECT_EQ(finishedAt, 4);
}

TEST_F(CoRunTest, ZeroDurationReportsOneOnceAndFinishesAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        calls.clear();
        int finishedAt;
        // With no time to fill, the routine reports 1 and ends without yielding, so the very first
        // MoveNext returns false. A negative duration is treated like zero, and the clock's delta
        // does not matter.
        std::vector<float> got = Run(Tween::CoRun(duration, Record(), false), finishedAt);
        EXPECT_EQ(got, std::vector<float>({1.0f})) << duration;
        EXPECT_EQ(finishedAt, 1) << duration;
    }
}

TEST_F(CoRunTest, UnscaledTimeAndMissingCallback) {
    // With a scaled delta of zero, a routine that read the wrong clock value would never advance,
    // and finishedAt would stay -1.
    world_.clock().deltaTime = 0;  // paused game
    world_.clock().unscaledDeltaTime = 0.4f;
    int finishedAt;
    std::vector<float> got = Run(Tween::CoRun(1, Record(), true), finishedAt);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 0.4f, 1e-6f);
    EXPECT_NEAR(got[1], 0.8f, 1e-6f);
    EXPECT_EQ(got[2], 1.0f);  // 1.2 s clamped
    EXPECT_EQ(finishedAt, 4);

    // A null callback is allowed and changes only the reporting: the routine still takes the same
    // four steps.
    Run(Tween::CoRun(1, nullptr, true), finishedAt);
    EXPECT_EQ(finishedAt, 4);
}

TEST_F(CoRunTest, RunsNestedInAManualCoroutine) {
    world_.clock().deltaTime = 0.25f;
    bool after = false;
    // The lambda captures nothing and takes what it needs as parameters, which the coroutine frame
    // keeps; captures would live in the lambda object instead. Since done is a reference, the flag
    // passed in must outlive the coroutine.
    auto sequence = [](std::function<void(float)> onUpdate, bool& done) -> Routine {
        co_yield Tween::CoRun(0.5f, std::move(onUpdate), false);
        done = true;
    };
    // Passing true runs the first step inside the constructor, so the ratio 0.25 / 0.5 = 0.5 is
    // already recorded before any MoveNext.
    ManualCoroutine co(sequence(Record(), after), true);
    EXPECT_EQ(calls, std::vector<float>({0.5f}));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(calls, std::vector<float>({0.5f, 1.0f}));
    EXPECT_FALSE(co.MoveNext());  // finishes on the step after the call with 1
    // The outer routine resumes in the same MoveNext in which the nested one ends, with no extra
    // frame between them.
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace zarvik
