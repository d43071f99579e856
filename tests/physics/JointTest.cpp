// Joints at the game's step: locks, limits, the implicit slerp drive and
// releasing a part by freeing every motion.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

namespace zk::physics::test {
namespace {

JointDesc BallJoint(BodyId a, BodyId b, const Vector3& anchor) {
    JointDesc j;
    j.bodyA = a;
    j.bodyB = b;
    j.anchor = anchor;
    for (auto& m : j.linear) m = Motion::Locked;
    for (auto& m : j.angular) m = Motion::Free;
    return j;
}

float Separation(const PhysicsScene& s, JointId j) {
    return Vector3::Distance(s.JointAnchorA(j), s.JointAnchorB(j));
}

// Rotation of A relative to its rest pose about one joint axis (degrees).
float AxisAngle(const Quaternion& rest, const Quaternion& current, const Vector3& axis) {
    Quaternion d = Quaternion::Inverse(rest) * current;
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    float s = Vector3::Dot(d.xyz(), axis);
    return 2.0f * std::atan2(s, d.w) * Mathf::Rad2Deg;
}

TEST(Joint, LockedAxesHoldOverTenSeconds) {
    struct Case {
        const char* name;
        Motion angular[3];
        Vector3 push;  // torque on the upper link for the first 0.3 s, N m
    };
    const Case cases[] = {
        {"ball", {Motion::Free, Motion::Free, Motion::Free}, {0, 0, 0}},
        {"hinge", {Motion::Free, Motion::Locked, Motion::Locked}, {5, 0, 0}},
        {"welded", {Motion::Locked, Motion::Locked, Motion::Locked}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene t;
        // A two-link chain from a world anchor: the upper link hangs from the
        // world, the lower one starts sideways from its end and swings down
        // (about 9 rad/s at the bottom of the ball case's swing).
        BodyId upper = t.Box({0, 1.7f, 0}, {0.1f, 0.6f, 0.1f}, 3);
        BodyId lower = t.Box({0.3f, 1.4f, 0}, {0.6f, 0.1f, 0.1f}, 1.5f);
        JointDesc top = BallJoint(upper, kInvalidId, {0, 0.3f, 0});
        JointDesc mid = BallJoint(lower, upper, {-0.3f, 0, 0});
        for (int i = 0; i < 3; ++i) top.angular[i] = mid.angular[i] = c.angular[i];
        JointId j0 = t.scene.CreateJoint(top);
        JointId j1 = t.scene.CreateJoint(mid);
        Quaternion restUpper = t.scene.Rotation(upper);
        Quaternion restRel = Quaternion::Inverse(restUpper) * t.scene.Rotation(lower);
        float worst = 0, worstLockedDeg = 0;
        for (int i = 0; i < 2000; ++i) {
            if (i < 60) t.scene.AddTorque(upper, c.push, ForceMode::Force);
            t.scene.Step(kStep);
            worst = std::max({worst, Separation(t.scene, j0), Separation(t.scene, j1)});
            Quaternion rel = Quaternion::Inverse(t.scene.Rotation(upper)) * t.scene.Rotation(lower);
            for (int axis = 0; axis < 3; ++axis) {
                if (c.angular[axis] != Motion::Locked) continue;
                Vector3 e;
                e[axis] = 1;
                worstLockedDeg = std::max(worstLockedDeg, std::fabs(AxisAngle(restRel, rel, e)));
            }
        }
        EXPECT_TRUE(t.scene.Position(lower).IsFinite());
        EXPECT_LT(worst, 0.001f);
        // 1 mm at the 0.6 m link's far end.
        EXPECT_LT(worstLockedDeg, 0.001f / 0.6f * Mathf::Rad2Deg);
    }
}

// A 0.5 m part hanging from the world on a joint with every angle limited
// (degrees), without gravity.
BodyId LimitedPart(TestScene& t, float lowTwist, float highTwist, float swingY, float swingZ) {
    t.scene.SetGravity({0, 0, 0});
    BodyId part = t.Box({0, 1, 0}, {0.1f, 0.5f, 0.1f}, 2);
    JointDesc j = BallJoint(part, kInvalidId, {0, 0.25f, 0});
    for (auto& m : j.angular) m = Motion::Limited;
    j.lowTwist = lowTwist;
    j.highTwist = highTwist;
    j.swingY = swingY;
    j.swingZ = swingZ;
    t.scene.CreateJoint(j);
    return part;
}

TEST(Joint, AngularLimitsHoldUnderLoad) {
    struct Case {
        int axis;
        float sign;
        float expectDeg;  // limit the push ends at
    };
    // twist [-30, 20], swing y +-25, swing z +-40
    const Case cases[] = {{0, 1, 20},   {0, -1, -30}, {1, 1, 25},
                          {1, -1, -25}, {2, 1, 40},   {2, -1, -40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " sign " << c.sign);
        TestScene t;
        BodyId part = LimitedPart(t, -30, 20, 25, 40);
        Quaternion rest = t.scene.Rotation(part);
        Vector3 axis;
        axis[c.axis] = 1;
        float peak = 0;
        for (int i = 0; i < 400; ++i) {
            t.scene.AddTorque(part, t.scene.Rotation(part) * axis * (20 * c.sign),
                              ForceMode::Force);
            t.scene.Step(kStep);
            float a = AxisAngle(rest, t.scene.Rotation(part), axis);
            if (std::fabs(a) > std::fabs(peak)) peak = a;
        }
        float settled = AxisAngle(rest, t.scene.Rotation(part), axis);
        EXPECT_NEAR(settled, c.expectDeg, 1.0f);
        EXPECT_LT(std::fabs(peak), std::fabs(c.expectDeg) + 2.0f);
    }
}

// A limb flung at its end from the middle of its range stops there: an angle
// far from its ends gets no limit rows, and they must be back in time.
TEST(Joint, AngularLimitsStopAFastSwing) {
    for (float spin : {5.0f, 20.0f, 60.0f}) {
        for (int axis : {0, 2}) {
            SCOPED_TRACE(testing::Message() << spin << " rad/s about axis " << axis);
            TestScene t;
            BodyId part = LimitedPart(t, -30, 30, 30, 30);
            t.scene.SetMaxAngularVelocity(part, 100);
            Quaternion rest = t.scene.Rotation(part);
            Vector3 along;
            along[axis] = 1;
            // Spinning about the anchor: the centre 0.25 m below it moves too.
            t.scene.SetAngularVelocity(part, along * spin);
            t.scene.SetLinearVelocity(part, Vector3::Cross(along * spin, {0, -0.25f, 0}));
            float peak = 0;
            for (int i = 0; i < 200; ++i) {
                t.scene.Step(kStep);
                peak = std::fmax(peak, std::fabs(AxisAngle(rest, t.scene.Rotation(part), along)));
            }
            EXPECT_GT(peak, 28.0f) << "the swing should reach the end";
            EXPECT_LT(peak, 33.0f);
        }
    }
}

// A horizontal limb on a ball joint held up by the slerp drive alone: the
// sag must satisfy k theta = m g d cos(theta).
TEST(Joint, SlerpDriveSagMatchesAnalyticSpring) {
    const float mass = 2, length = 0.5f, d = length / 2, g = 9.81f;
    const float inertia = mass * (length * length + 0.1f * 0.1f) / 12 + mass * d * d;
    for (float k : {100.0f, 1000.0f, 10000.0f, 100000.0f}) {
        SCOPED_TRACE(testing::Message() << "spring " << k);
        TestScene t;
        BodyId limb = t.Box({d, 1, 0}, {length, 0.1f, 0.1f}, mass);
        JointId j = t.scene.CreateJoint(BallJoint(limb, kInvalidId, {-d, 0, 0}));
        t.scene.SetSlerpDrive(j, {k, 2 * std::sqrt(k * inertia), 1e9f});
        float sum = 0;
        int samples = 0;
        for (int i = 0; i < 800; ++i) {
            t.scene.Step(kStep);
            if (i >= 600) {
                Quaternion q = t.scene.Rotation(limb);
                sum += -AxisAngle({}, q, {0, 0, 1}) * Mathf::Deg2Rad;
                ++samples;
            }
        }
        ASSERT_TRUE(t.scene.Rotation(limb).IsFinite());
        float measured = sum / samples;
        // Solve k theta = m g d cos(theta) by fixed point.
        float expected = 0;
        for (int it = 0; it < 50; ++it) expected = mass * g * d * std::cos(expected) / k;
        EXPECT_NEAR(measured, expected, 0.1f * expected);
        EXPECT_LT(Separation(t.scene, j), 0.001f);
    }
}

TEST(Joint, SlerpDriveReachesTargetAlongTheSlerpPath) {
    for (float k : {100.0f, 3000.0f, 100000.0f}) {
        SCOPED_TRACE(testing::Message() << "spring " << k);
        TestScene t;
        t.scene.SetGravity({0, 0, 0});
        // A cube on a joint at its centre: isotropic inertia, so any torque
        // off the error axis would show as a path off the slerp arc.
        BodyId parent = t.Box({0, 1, 0}, {0.3f, 0.3f, 0.3f}, 0, BodyKind::Static);
        BodyId part = t.Box({0, 0.4f, 0}, {0.3f, 0.3f, 0.3f}, 1.5f);
        JointDesc jd = BallJoint(part, parent, {0, 0, 0});
        // A joint frame that differs from the body frame.
        jd.axis = {0, 0, 1};
        jd.secondaryAxis = {1, 0, 0};
        JointId j = t.scene.CreateJoint(jd);
        t.scene.SetSlerpDrive(j, {k, 0.05f * std::sqrt(k), 1e9f});
        // Wanted local rotation of the part; the target in the joint frame is
        // J^-1 (wanted^-1) J with J the joint axes in the body frame.
        Quaternion wanted = Quaternion::AngleAxis(70, Vector3{1, 0.5f, -0.3f}.normalized());
        Quaternion J = Quaternion::LookRotation(
            Vector3::Cross(jd.axis, jd.secondaryAxis),
            Vector3::Cross(Vector3::Cross(jd.axis, jd.secondaryAxis), jd.axis));
        t.scene.SetTargetRotation(j, Quaternion::Inverse(J) * Quaternion::Inverse(wanted) * J);
        Vector3 axis;
        float angle;
        wanted.ToAngleAxis(angle, axis);
        float worstOffPath = 0;
        for (int i = 0; i < 1200; ++i) {
            t.scene.Step(kStep);
            Quaternion q = t.scene.Rotation(part);
            float a;
            Vector3 ax;
            q.ToAngleAxis(a, ax);
            if (a > 5 && a < 180) worstOffPath = std::max(worstOffPath, Vector3::Angle(ax, axis));
        }
        ASSERT_TRUE(t.scene.Rotation(part).IsFinite());
        EXPECT_LT(AngleDeg(t.scene.Rotation(part), wanted), 0.5f);
        EXPECT_LT(worstOffPath, 1.0f);
    }
}

TEST(Joint, DriveMaximumForceCapsTheTorque) {
    TestScene t;
    BodyId limb = t.Box({0.25f, 1, 0}, {0.5f, 0.1f, 0.1f}, 2);
    JointId j = t.scene.CreateJoint(BallJoint(limb, kInvalidId, {-0.25f, 0, 0}));
    // Gravity needs 4.9 N m; a 2 N m cap cannot hold the limb up.
    t.scene.SetSlerpDrive(j, {10000, 100, 2});
    t.Run(2);
    EXPECT_GT(std::fabs(AxisAngle({}, t.scene.Rotation(limb), {0, 0, 1})), 45.0f);
}

// A box held to the world by its linear drive alone (rotation locked).
JointDesc SlidingJoint(BodyId body) {
    JointDesc j;
    j.bodyA = body;
    for (auto& m : j.linear) m = Motion::Free;
    for (auto& m : j.angular) m = Motion::Locked;
    return j;
}

TEST(Joint, LinearDriveSagMatchesAnalyticSpringAtAnyStiffness) {
    // An explicit spring on 1 kg at 200 Hz is stable only to about 2500 N/m;
    // the implicit one holds mg/k of sag far past that.
    for (float k : {200.0f, 2.0e4f, 2.0e6f, 2.0e8f}) {
        SCOPED_TRACE(k);
        TestScene t;
        BodyId box = t.Box({0, 2, 0}, {0.2f, 0.2f, 0.2f}, 1);
        JointId j = t.scene.CreateJoint(SlidingJoint(box));
        t.scene.SetLinearDrive(j, {k, 2 * std::sqrt(k), 1e9f});
        t.Run(3);
        const Vector3 p = t.scene.Position(box);
        ASSERT_TRUE(std::isfinite(p.y));
        EXPECT_NEAR(p.y - 2, -9.81f / k, 0.03f * 9.81f / k + 1e-5f);
        EXPECT_NEAR(p.x, 0, 1e-5f);
        EXPECT_LT(t.scene.LinearVelocity(box).magnitude(), 1e-3f);
    }
}

TEST(Joint, LinearDriveTargetIsAlongTheAxesTheConnectedBodyCarries) {
    struct Case {
        const char* name;
        Quaternion turn;  // of both bodies at creation, and of the anchor body after
        Vector3 target;   // joint frame
        Vector3 expectedMove;
    };
    const Case cases[] = {
        {"world axes", {}, {-0.3f, 0, 0}, {0.3f, 0, 0}},
        {"turned base", Quaternion::Euler(0, 90, 0), {-0.3f, 0, 0}, {0, 0, -0.3f}},
        {"up", {}, {0, -0.25f, 0.1f}, {0, 0.25f, -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene t;
        BodyId base = t.Box({0, 1, 0}, {0.1f, 0.1f, 0.1f}, 0, BodyKind::Static, c.turn);
        BodyId box = t.Box({0, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, 2, BodyKind::Dynamic, c.turn);
        JointDesc d = SlidingJoint(box);
        d.bodyB = base;
        JointId j = t.scene.CreateJoint(d);
        t.scene.SetLinearDrive(j, {1e6f, 3000, 1e9f});
        t.scene.SetTargetPosition(j, c.target);
        t.Run(2);
        const Vector3 moved = t.scene.Position(box) - Vector3{0, 1.5f, 0};
        EXPECT_LT(Vector3::Distance(moved, c.expectedMove), 1e-3f)
            << moved.x << " " << moved.y << " " << moved.z;
    }
}

TEST(Joint, LinearDriveMaximumForceCapsThePull) {
    TestScene t;
    BodyId box = t.Box({0, 2, 0}, {0.2f, 0.2f, 0.2f}, 1);
    JointId j = t.scene.CreateJoint(SlidingJoint(box));
    t.scene.SetLinearDrive(j, {1e5f, 600, 5});  // 5 N against 9.81 N of weight
    t.Run(1);
    EXPECT_LT(t.scene.Position(box).y, 2 - 0.5f * (9.81f - 5) * 0.8f);
}

TEST(Joint, MovedAnchorsKeepTheJointAndCarryTheBody) {
    TestScene t;
    BodyId box = t.Box({0, 2, 0}, {0.2f, 0.2f, 0.2f}, 1);
    JointDesc d = SlidingJoint(box);
    for (auto& m : d.linear) m = Motion::Locked;
    d.autoConfigureConnectedAnchor = false;
    d.connectedAnchor = {0, 2, 0};
    JointId j = t.scene.CreateJoint(d);
    // A goal walking 1 m along x in 2 s, one anchor move per step.
    for (int i = 1; i <= 400; ++i) {
        t.scene.SetJointAnchors(j, {}, {i * 0.0025f, 2, 0});
        t.scene.Step(kStep);
    }
    EXPECT_TRUE(t.scene.IsJointValid(j));
    EXPECT_NEAR(t.scene.Position(box).x, 1, 0.01f);
    EXPECT_NEAR(t.scene.Position(box).y, 2, 0.01f);
    EXPECT_LT(Separation(t.scene, j), 0.01f);
}

// A part welded above its neighbour; freeing all six motions must let it drop
// onto that neighbour and rest there, not pass through it.
TEST(Joint, FreeingAllMotionsReleasesThePartWhichThenCollides) {
    TestScene t;
    BodyId base = t.Box({0, 0.1f, 0}, {1, 0.2f, 1}, 0, BodyKind::Static);
    BodyId part = t.Box({0, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, 1);
    JointDesc jd = BallJoint(part, base, {0, -0.1f, 0});
    for (auto& m : jd.angular) m = Motion::Locked;
    JointId j = t.scene.CreateJoint(jd);
    t.Run(0.5f);
    EXPECT_NEAR(t.scene.Position(part).y, 0.5f, 0.002f);

    Motion fr[3] = {Motion::Free, Motion::Free, Motion::Free};
    t.scene.SetJointMotions(j, fr, fr);
    bool touched = false;
    for (int i = 0; i < 400; ++i) {
        t.scene.Step(kStep);
        for (const ContactEvent& e : t.scene.contactEvents())
            if (e.phase == ContactPhase::Enter &&
                ((e.bodyA == part && e.bodyB == base) || (e.bodyA == base && e.bodyB == part)))
                touched = true;
    }
    EXPECT_TRUE(touched);
    EXPECT_NEAR(t.scene.Position(part).y, 0.3f, 0.01f);

    // Locking again re-attaches at the current pose.
    Motion lk[3] = {Motion::Locked, Motion::Locked, Motion::Locked};
    t.scene.SetJointMotions(j, lk, lk);
    t.Run(0.2f);
    EXPECT_TRUE(t.scene.Position(part).IsFinite());
}

TEST(Joint, BreakForceRemovesTheJointAndReportsIt) {
    TestScene t;
    BodyId part = t.Box({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 2);
    JointDesc jd = BallJoint(part, kInvalidId, {0, 0.1f, 0});
    jd.kind = JointKind::Fixed;
    jd.breakForce = 50;  // holds 19.6 N of weight
    jd.userData = 77;
    JointId j = t.scene.CreateJoint(jd);
    int breaks = 0;
    for (int i = 0; i < 200; ++i) {
        if (i == 100) t.scene.AddForce(part, {0, -100, 0}, ForceMode::Force);
        t.scene.Step(kStep);
        for (const JointBreakEvent& e : t.scene.jointBreakEvents()) {
            EXPECT_EQ(e.joint, j);
            EXPECT_EQ(e.userData, 77u);
            EXPECT_FLOAT_EQ(e.breakForce, 50);
            ++breaks;
        }
        if (i < 100) {
            EXPECT_EQ(breaks, 0);
        }
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_LT(t.scene.Position(part).y, 0.9f);
}

TEST(Joint, SpringJointHoldsBeyondMaxDistance) {
    TestScene t;
    BodyId bob = t.Sphere({0, 0, 0}, 0.1f, 1);
    JointDesc jd;
    jd.kind = JointKind::Spring;
    jd.bodyA = bob;
    jd.autoConfigureConnectedAnchor = false;
    jd.connectedAnchor = {0, 2, 0};
    jd.spring = 200;
    jd.damper = 5;
    jd.maxDistance = 1;
    t.scene.CreateJoint(jd);
    t.Run(5);
    // 200 N/m against 9.81 N: 1 m + 0.049 m below the anchor.
    EXPECT_NEAR(t.scene.Position(bob).y, 2 - 1 - 9.81f / 200, 0.005f);
}

}  // namespace
}  // namespace zk::physics::test
