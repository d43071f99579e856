// The controllers' arithmetic, the joint-drive operations of RagdollJoint and
// the implicit path of PidRot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/human/PidController.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {
namespace {

using zk::Quaternion;
using zk::Vector3;
using Motion = zk::ConfigurableJointMotion;

// Each test gets a fresh world at 200 Hz. The 0.005 here matches the dt handed to controllers that
// are stepped along with the world.
class PidWorld : public testing::Test {
protected:
    void SetUp() override {
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Physics::SetDefaultSolverIterations(8);
        world.MakeActive();
        zk::Time::SetFixedDeltaTime(0.005f);
    }
    zk::World world;
};

TEST_F(PidWorld, PidPosFollowsTheTrapezoidRuleAndSkipsTheFirstDerivative) {
    auto* pid = world.CreateGameObject("c")->AddComponent<PidPos>();
    pid->SetPid(2, 3, 5);
    Vector3 f = pid->ManualUpdate({0, 0, 0}, {1, 0, 0}, 0.1f);
    EXPECT_FLOAT_EQ(f.x, 2);  // kp e, no integral yet, no derivative on the first call
    // (0 + 1) / 2 * 0.1: the sum is updated after the force is computed, so the force above has no
    // integral part yet and each call uses the sum left by the one before.
    EXPECT_FLOAT_EQ(pid->errorSum.x, 0.05f);
    f = pid->ManualUpdate({0, 0, 0}, {3, 0, 0}, 0.1f);
    // 2*3 + 3*0.05 + 5*(3-1)/0.1
    EXPECT_FLOAT_EQ(f.x, 6 + 0.15f + 100);
    EXPECT_FLOAT_EQ(pid->errorSum.x, 0.05f + 0.2f);
    f = pid->ManualUpdate({0, 0, 0}, {4, 0, 0}, 0);  // dt 0: no derivative, integral kept
    // 8 from kp * 4, plus ki times the whole sum of 0.25. A zero dt must neither be divided by nor
    // widen the sum.
    EXPECT_FLOAT_EQ(f.x, 8 + 3 * 0.25f);
    EXPECT_FLOAT_EQ(pid->errorSum.x, 0.25f);
    EXPECT_EQ(pid->force, f);
    pid->ResetError();
    // With started false the next call skips the derivative again, so a new goal gives no kick.
    EXPECT_FALSE(pid->started);
    EXPECT_EQ(pid->errorSum, Vector3{});
}

// With kp 1 and the other gains 0 the torque equals the error vector, so each row shows what a
// mode measures. AngleAxis and Log give the axis times the angle in radians, while Quaternion
// gives the vector part, the sine of half the angle: 90 degrees reads 1.571 or 0.707.
TEST_F(PidWorld, PidRotErrorModes) {
    auto* pid = world.CreateGameObject("c")->AddComponent<PidRot>();
    pid->SetPid(1, 0, 0);
    struct Case {
        PidRot::Type type;
        Quaternion to;
        Vector3 expected;
    };
    const float r = 0.5f * std::sqrt(2.0f);
    // Quaternions are written x, y, z, w. 270 degrees comes out as -90, the shorter way round, and
    // a type outside the three modes gives zero error.
    const Case cases[] = {
        {PidRot::Type::AngleAxis, Quaternion::AngleAxis(90, {0, 1, 0}), {0, 1.5707963f, 0}},
        {PidRot::Type::AngleAxis, Quaternion::AngleAxis(270, {0, 1, 0}), {0, -1.5707963f, 0}},
        {PidRot::Type::AngleAxis, Quaternion{0, 1, 0, 0}, {0, 3.14159265f, 0}},  // 180 kept
        {PidRot::Type::Quaternion, Quaternion::AngleAxis(90, {0, 1, 0}), {0, r, 0}},
        {PidRot::Type::Quaternion, Quaternion{0, -r, 0, -r}, {0, r, 0}},  // w < 0 flips
        {PidRot::Type::Quaternion, Quaternion{0, 1, 0, 0}, {0, 1, 0}},    // w = 0 keeps
        {PidRot::Type::Log, Quaternion::AngleAxis(90, {1, 0, 0}), {1.5707963f, 0, 0}},
        {PidRot::Type::Log, Quaternion{-r, 0, 0, -r}, {1.5707963f, 0, 0}},
        {PidRot::Type::Log, Quaternion::identity(), {0, 0, 0}},
        {static_cast<PidRot::Type>(7), Quaternion::AngleAxis(90, {1, 0, 0}), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        pid->type_ = c.type;
        pid->ResetError();
        Vector3 t = pid->ManualUpdate(Quaternion::identity(), c.to, 0.01f, 1);
        EXPECT_NEAR(t.x, c.expected.x, 1e-5f) << int(c.type);
        EXPECT_NEAR(t.y, c.expected.y, 1e-5f) << int(c.type);
        EXPECT_NEAR(t.z, c.expected.z, 1e-5f) << int(c.type);
    }
    // The error is measured in the frame of the two rotations: to * from^-1.
    pid->type_ = PidRot::Type::AngleAxis;
    Quaternion from = Quaternion::AngleAxis(90, {0, 0, 1});
    // to * from^-1 is the 30 degree turn about world x; from^-1 * to would put it on -y instead.
    // The last argument scales the torque, hence the factor 2 in the check.
    Vector3 t = pid->ManualUpdate(from, Quaternion::AngleAxis(30, {1, 0, 0}) * from, 0.01f, 2);
    EXPECT_NEAR(t.x, 2 * 30 * 0.017453292f, 1e-4f);
}

TEST_F(PidWorld, RagdollJointDriveAndKillOperations) {
    auto* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<zk::BoxCollider>()->SetSize({10, 1, 10});
    // A root bone without a joint and a child bone jointed to it.
    auto* root = world.CreateGameObject("Root");
    root->transform().SetPosition({0, 1, 0});
    auto* rootBody = root->AddComponent<zk::Rigidbody>();
    rootBody->SetIsKinematic(true);
    root->AddComponent<zk::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* rootJoint = root->AddComponent<RagdollJoint>();
    rootJoint->Reset();
    auto* bone = world.CreateGameObject("Bone", &root->transform());
    bone->transform().SetLocalPosition({0.35f, 0, 0});
    bone->AddComponent<zk::Rigidbody>()->SetMass(2);
    bone->AddComponent<zk::BoxCollider>()->SetSize({0.5f, 0.1f, 0.1f});
    auto* joint = bone->AddComponent<zk::ConfigurableJoint>();
    // The bone's centre at 0.35 minus 0.25 puts the pivot at x = 0.1, on the side face of the
    // root's box.
    joint->SetAnchor({-0.25f, 0, 0});
    auto* rj = bone->AddComponent<RagdollJoint>();
    rj->Reset();
    EXPECT_EQ(joint->connectedBody(), rootBody);
    EXPECT_EQ(joint->xMotion(), Motion::Locked);
    EXPECT_EQ(joint->angularYMotion(), Motion::Free);
    EXPECT_EQ(rj->pidRot->type_, PidRot::Type::Quaternion);

    // Writes the slerp drive, the same one SetJointRotDrive writes, so of the two calls the later
    // one wins.
    rj->SetJointPosDrive(5000, 50, 1e6f);
    EXPECT_FLOAT_EQ(joint->slerpDrive().positionSpring, 5000);
    rj->SetJointRotDrive(0, 0, 0);
    EXPECT_FLOAT_EQ(joint->slerpDrive().positionSpring, 0);
    EXPECT_FLOAT_EQ(joint->slerpDrive().maximumForce, 0);

    // A target bone turned 30 degrees: the slerp drive brings the bone there.
    auto* targetRoot = world.CreateGameObject("TargetRoot");
    auto* target = world.CreateGameObject("TargetBone", &targetRoot->transform());
    rj->target = &target->transform();
    rj->SetTargetLRot(0, 0, 30);
    world.RunPendingStarts();
    for (int i = 0; i < 400; ++i) {
        rj->SetJointRotDrive(20000, 200, 1e9f);
        world.FixedStep(0.005f);
    }
    EXPECT_LT(Quaternion::Angle(bone->transform().localRotation(), Quaternion::Euler(0, 0, 30)),
              1.0f);

    // The root has no joint: killing it only zeroes its gains.
    rootJoint->SetPidRot(5, 5, 5);
    rootJoint->SetKilled();
    EXPECT_TRUE(rootJoint->killed);
    EXPECT_EQ(rootJoint->pidRot->settings.kp, 0);

    rj->SetKilled();
    EXPECT_EQ(joint->xMotion(), Motion::Free);
    EXPECT_EQ(joint->angularZMotion(), Motion::Free);
    for (int i = 0; i < 200; ++i) world.FixedStep(0.005f);
    EXPECT_LT(bone->transform().position().y, 0.2f);  // fell to the ground
}

// A 7.4 kg thigh held horizontally by a world-rotation controller with the
// upper-leg gains: explicit, kp 100000 explodes at 200 Hz; through the
// implicit drive it sags by m g d / (kp / 2) and stays finite.
TEST_F(PidWorld, StiffRotationControllerIsSolvedImplicitly) {
    auto* thigh = world.CreateGameObject("Thigh");
    thigh->transform().SetPosition({0.22f, 1, 0});
    auto* body = thigh->AddComponent<zk::Rigidbody>();
    body->SetMass(7.4f);
    body->SetMaxAngularVelocity(50);
    thigh->AddComponent<zk::BoxCollider>()->SetSize({0.44f, 0.13f, 0.13f});
    auto* joint = thigh->AddComponent<zk::ConfigurableJoint>();
    // The pivot is the left end of the 0.44 m box, at x = 0. No body is connected, so the joint
    // holds it to the world, and gravity acts on a lever of 0.22 m.
    joint->SetAnchor({-0.22f, 0, 0});
    joint->SetXMotion(Motion::Locked);
    joint->SetYMotion(Motion::Locked);
    joint->SetZMotion(Motion::Locked);
    auto* pid = thigh->AddComponent<PidRot>();
    pid->type_ = PidRot::Type::Quaternion;
    float peakSpin = 0;
    Vector3 lastTorque;
    for (int i = 0; i < 1000; ++i) {
        pid->SetPid(100000, 0, 100);
        Quaternion from = thigh->transform().rotation();
        lastTorque = pid->ManualUpdate(from, Quaternion::identity(), 0.005f, 1);
        body->AddTorque(lastTorque);
        world.FixedStep(0.005f);
        peakSpin = std::fmax(peakSpin, body->angularVelocity().magnitude());
    }
    ASSERT_TRUE(thigh->transform().rotation().IsFinite());
    Quaternion q = thigh->transform().rotation();
    // Taken from the vector part: at a half angle of 0.00016 rad, w differs from 1 by 1.3e-8,
    // which is below float resolution, so acos(w) would give 0.
    float sag = 2 * std::asin(q.xyz().magnitude()) * zk::Mathf::Rad2Deg;
    // 16.0 N m over 50000 is 0.00032 rad or 0.018 degrees. The stiffness is half of kp because the
    // Quaternion mode measures sin(angle / 2), about half the angle.
    float expected = 7.4f * 9.81f * 0.22f / 50000 * zk::Mathf::Rad2Deg;
    EXPECT_NEAR(sag, expected, 0.1f * expected);
    EXPECT_LT(peakSpin, 1.0f);
    // The returned torque is still the three-term value: it holds the weight.
    EXPECT_NEAR(lastTorque.magnitude(), 7.4f * 9.81f * 0.22f, 0.5f);
}

// The position controllers stay explicit forces: the sword's (500, 0, 50) and
// the hand's (200, 20, 20) settle a light body on a goal that jumps by 3 m,
// without overshooting into instability, at 200 Hz.
TEST_F(PidWorld, PositionControllerGainsAreStableAsExplicitForces) {
    struct Case {
        float kp, ki, kd, mass;
    };
    // The light body is the hard case: kd * dt / m = 50 * 0.005 / 0.3, so 0.83 of the speed is
    // removed per step. Beyond 2 the speed would change sign and grow with each step.
    for (const Case& c : {Case{500, 0, 50, 0.3f}, Case{500, 0, 50, 2}, Case{200, 20, 20, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.kp << "/" << c.ki << "/" << c.kd << " on " << c.mass);
        auto* go = world.CreateGameObject("Blade");
        auto* body = go->AddComponent<zk::Rigidbody>();
        body->SetMass(c.mass);
        // Gravity would leave a controller without ki short of its goal: 2 * 9.81 / 500 = 0.039 m
        // for the heavier body, close to the 0.05 allowed.
        body->SetUseGravity(false);
        go->AddComponent<zk::BoxCollider>()->SetSize({0.05f, 1, 0.02f});
        auto* pid = go->AddComponent<PidPos>();
        pid->SetPid(c.kp, c.ki, c.kd);
        Vector3 goal{3, 0, 0};
        float peak = 0;
        for (int i = 0; i < 1200; ++i) {
            if (i == 600) {
                goal = {0, 2, 0};
                // Without this the derivative would see the 3.6 m jump within one step: 3.6 /
                // 0.005 * 50 = 36000 N, which adds about 600 m/s to 0.3 kg, far over the peak
                // bound.
                pid->ResetError();
            }
            body->AddForce(pid->ManualUpdate(body->position(), goal, 0.005f));
            world.FixedStep(0.005f);
            peak = std::fmax(peak, body->velocity().magnitude());
        }
        ASSERT_TRUE(body->position().IsFinite());
        EXPECT_LT(Vector3::Distance(body->position(), goal), 0.05f);
        EXPECT_LT(peak, 200.0f);
        // Each case starts at the origin and ends at (0, 2, 0), where a leftover body would block
        // the next one.
        world.DestroyImmediate(go);
    }
}

// Here the world's steps drive the controller instead of calls by hand. Version 1 turns the body
// towards ctl->to through the PidRot held in PidRot_, which carries the gains from settings;
// version 0 leaves that PidRot's torque as it was.
TEST_F(PidWorld, PidControllerVersions) {
    auto* go = world.CreateGameObject("Spinner");
    auto* body = go->AddComponent<zk::Rigidbody>();
    body->SetUseGravity(false);
    go->AddComponent<zk::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* ctl = go->AddComponent<PidController>();
    ctl->rigidbody = body;
    ctl->settings.SetPid(50, 0, 5);
    ctl->to = Quaternion::AngleAxis(40, {0, 1, 0});
    ctl->version = 1;
    world.RunPendingStarts();
    for (int i = 0; i < 600; ++i) world.FixedStep(0.005f);
    ASSERT_TRUE(ctl->PidRot_);
    EXPECT_FLOAT_EQ(ctl->PidRot_->settings.kp, 50);
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), ctl->to), 1.0f);
    ctl->version = 0;  // nothing
    Vector3 before = ctl->PidRot_->torque;
    world.FixedStep(0.005f);
    EXPECT_EQ(ctl->PidRot_->torque, before);
}

}  // namespace
}  // namespace zarvik
