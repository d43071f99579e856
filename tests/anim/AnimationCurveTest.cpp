/*
 * Checks curve evaluation against hand-computed values, then wrapping, weighted tangents, key
 * insertion and loading from JSON. Most expectations come from closed forms such as the
 * smoothstep, while weighted segments, which have no such simple form here, are compared with a
 * brute-force Bezier sampler. The tests share no state; each builds its own curves.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/FieldTable.h"

namespace zk {
namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Lets the table spell keys as {time, value, inTangent, outTangent}. Tangents left out are flat,
// which the three-key cases rely on: a quarter of the way from 10 down to 0 gives 10 x (1 -
// 0.15625) = 8.4375.
AnimationCurve Keys(std::vector<Keyframe> keys) {
    return AnimationCurve(std::move(keys));
}

TEST(AnimationCurve, EvaluatesTableOfCases) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<CurveCase> cases = {
        {"no keys", AnimationCurve{}, 0.5f, 0.0f},
        {"single key before", Keys({{0.3f, 7.0f}}), -5.0f, 7.0f},
        {"single key after", Keys({{0.3f, 7.0f}}), 9.0f, 7.0f},
        {"linear quarter", AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {"linear end", AnimationCurve::Linear(0, 0, 1, 1), 1.0f, 1.0f},
        {"linear clamps below", AnimationCurve::Linear(0, 0, 1, 1), -0.5f, 0.0f},
        {"linear clamps above", AnimationCurve::Linear(0, 0, 1, 1), 3.0f, 1.0f},
        // Flat tangents give the smoothstep 3x^2 - 2x^3.
        {"flat quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"flat half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"flat scaled range", AnimationCurve::EaseInOut(2, 10, 4, 20), 2.5f, 11.5625f},
        // Tangents are slopes per time unit: a 2 s segment with slope 2 on both
        // sides is the straight line v = 2 t, which only holds if the tangents
        // are scaled by the segment's duration.
        {"tangent scaled by duration", Keys({{0, 0, 0, 2}, {2, 4, 2, 0}}), 0.5f, 1.0f},
        {"middle segment of three", Keys({{0, 0}, {1, 10}, {2, 0}}), 1.25f, 8.4375f},
        {"on an inner key", Keys({{0, 0}, {1, 10}, {2, 0}}), 1.0f, 10.0f},
        {"stepped out tangent holds", Keys({{0, 3, 0, inf}, {1, 9}}), 0.99f, 3.0f},
        {"stepped in tangent holds", Keys({{0, 3}, {1, 9, inf, 0}}), 0.5f, 3.0f},
        {"constant", AnimationCurve::Constant(0, 1, 4), 0.7f, 4.0f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// The range is 0 to 1 with value equal to time, so each result is the wrapped time itself. Looping
// takes -0.25 and -1.25 both to 0.75; ping-pong runs backwards at 1.25, giving 0.75, and forwards
// again at 2.25, giving 0.25.
TEST(AnimationCurve, WrapModesContinueTheKeyRange) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.preWrapMode = CurveWrapMode::Loop;
    curve.postWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-5f);
}

// A weighted segment is a cubic Bezier in (time, value). The oracle samples the
// parametric curve densely and reads the value where its time is closest.
float BezierOracle(double p0, double c0, double c1, double p1, double a, double b, double x) {
    double best = 0, bestErr = 1e9;
    for (int i = 0; i <= 200000; ++i) {
        double u = i / 200000.0, v = 1 - u;
        // The segment runs from time 0 to 1 with its handles at times a and 1 - b. For the weights
        // used below these lie in the order 0, 0.8, 0.9, 1, so time only rises with u and x
        // belongs to one place on the curve.
        double bx = 3 * a * u * v * v + 3 * (1 - b) * u * u * v + u * u * u;
        if (std::fabs(bx - x) < bestErr) {
            bestErr = std::fabs(bx - x);
            best = v * v * v * p0 + 3 * u * v * v * c0 + 3 * u * u * v * c1 + u * u * u * p1;
        }
    }
    return static_cast<float>(best);
}

TEST(AnimationCurve, WeightedSegmentsFollowTheirBezierHandles) {
    Keyframe left(0, 0, 0, 1.5f), right(1, 1, -0.5f, 0);
    left.weightedMode = WeightedMode::Out;
    left.outWeight = 0.8f;
    right.weightedMode = WeightedMode::In;
    right.inWeight = 0.1f;
    AnimationCurve curve({left, right});
    for (float x : {0.05f, 0.3f, 0.5f, 0.85f}) {
        // A handle's value is the key's value plus slope times weight, over a 1 s segment: 0 + 1.5
        // x 0.8 = 1.2 on the left, and 1 - (-0.5 x 0.1) = 1.05 on the right. Unequal weights would
        // expose swapped handles.
        float oracle = BezierOracle(0, 0.8 * 1.5, 1 - 0.1 * -0.5, 1, 0.8, 0.1, x);
        EXPECT_NEAR(curve.Evaluate(x), oracle, 1e-3f) << "x=" << x;
    }

    // Weights of one third are the plain Hermite shape.
    AnimationCurve plain = Keys({{0, 0, 0, 1.5f}, {1, 1, -0.5f, 0}});
    AnimationCurve thirds = plain;
    // The weights themselves are not set, so this relies on their default of one third. Handles at
    // times 1/3 and 2/3 make the Bezier's time equal to its parameter, which turns it into the
    // unweighted cubic.
    thirds.keys[0].weightedMode = WeightedMode::Both;
    thirds.keys[1].weightedMode = WeightedMode::Both;
    for (float x : {0.1f, 0.4f, 0.75f})
        EXPECT_NEAR(thirds.Evaluate(x), plain.Evaluate(x), 1e-4f) << "x=" << x;
}

// AddKey returns the index where the key landed, so adding time 0 after time 1 gives 0 again. A
// second key at an occupied time is refused with -1 and the first value stays, as the evaluation
// to 5 confirms.
TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys[2].value, 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
}

TEST(AnimationCurve, LoadsFromSceneJson) {
    auto json = Json::parse(R"({
        "keys": [
            {"time": 0, "value": 0, "outTangent": 1},
            {"time": 1, "value": 1, "inTangent": 1, "weightedMode": 1, "inWeight": 0.5}
        ],
        "postWrapMode": 1
    })");
    AnimationCurve curve;
    LoadContext ctx;
    FieldTraits<AnimationCurve>::Load(curve, json, ctx);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys[0].outTangent, 1);
    // Fields missing from the JSON keep their defaults: a flat tangent and a weight of one third.
    EXPECT_FLOAT_EQ(curve.keys[0].inTangent, 0);
    EXPECT_FLOAT_EQ(curve.keys[0].outWeight, 1.0f / 3.0f);
    EXPECT_EQ(curve.keys[1].weightedMode, WeightedMode::In);
    EXPECT_EQ(curve.postWrapMode, CurveWrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(1.25f), curve.Evaluate(0.25f), 1e-5f);

    // The saved form is compared by evaluating the reloaded curve, so the weighted end key has to
    // survive the round trip as well.
    Json saved;
    SaveContext sctx;
    FieldTraits<AnimationCurve>::Save(curve, saved, sctx);
    AnimationCurve again;
    FieldTraits<AnimationCurve>::Load(again, saved, ctx);
    for (float x : {0.2f, 0.6f, 0.9f}) EXPECT_FLOAT_EQ(again.Evaluate(x), curve.Evaluate(x));
}

}  // namespace
}  // namespace zk
