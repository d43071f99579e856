/*
 * Checks rotations, matrices and random numbers against results worked out by hand. Angles are in
 * degrees, with right, up and forward along +x, +y and +z. Rotations are compared by what they do
 * to a vector or by the angle between them, since q and -q are the same rotation and different
 * Euler triples can describe one.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

using namespace zk;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

// The {90, 0, 90} case fixes the order: z takes right to up, then x takes up to forward. With x
// first, right would stay put and end at up.
TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Each case: Euler triple, vector, expected rotated vector.
    struct Case {
        Vector3 euler, v, expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // z first (x -> y), then x (y -> z), then y (z -> x).
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        // The comparisons fail inside a shared helper, so the trace is what tells which case it
        // was.
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.v, c.expected);
    }
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    Vector3 cases[] = {{10, 20, 30}, {0, -30, 10}, {-45, 170, -90}, {80, 0, 0}, {0, 0, 0}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The triple may come back in another form, as -30 does as 330, so the rotations are
        // compared, not the numbers.
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.01f);
    }
    ExpectNear(Quaternion::Euler(0, -30, 10).eulerAngles(), {0, 330, 10}, 1e-3f);
}

TEST(Quaternion, LookRotationFromToAndAngleAxis) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3(1, 0, 1).normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
    // Straight up as forward must not produce NaN.
    Quaternion up = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    EXPECT_TRUE(up.IsFinite());
    ExpectNear(up * Vector3::forward(), Vector3::up());

    Quaternion ft = Quaternion::FromToRotation(Vector3::right(), Vector3::up());
    ExpectNear(ft * Vector3::right(), Vector3::up());
    // Opposite vectors have a zero cross product, which gives no axis to turn about, so this needs
    // a case of its own.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
               Vector3::back());

    float angle;
    Vector3 axis;
    // The axis has length 2 and must come back with length 1.
    Quaternion::AngleAxis(70, {0, 0, 2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3);
    ExpectNear(axis, Vector3::forward());
}

TEST(Quaternion, SlerpClampsAndNlerpFollowsShortArc) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 0,
                0.05);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0, 0.05);
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)), 0,
        0.05);
    // The same rotation as b with all signs flipped. Blending without correcting the sign would
    // take the long way round and give 225 degrees about y instead of 45.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)), 0,
                0.05);
    Quaternion inv = Quaternion::Inverse(b) * b;
    EXPECT_NEAR(Quaternion::Angle(inv, a), 0, 0.05);
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0,0,1) becomes (0,0,2), then (2,0,0), then (3,2,3).
    // MultiplyVector below leaves out the last step.
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({0.3f, -1, 4})), {0.3f, -1, 4});
    ExpectNear(m.MultiplyVector(Vector3::forward()), {2, 0, 0});
}

TEST(Random, RangesAndSeeding) {
    Random::InitState(42);
    int first[8];
    for (int& v : first) v = Random::Range(0, 1000);
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v);

    // Over 2000 draws from 3, 4 and 5, a missing 3 means that the lower end is left out, not bad
    // luck.
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);  // the upper end is excluded
        sawLow |= v == 3;
        float f = Random::Range(1.0f, 1.1f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 1.1f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range returns its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}
