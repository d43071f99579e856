// A 16-bone active ragdoll driven the way the swordsman drives it: each step
// every bone is reset, then given the posture row of its kind (joint slerp
// drives and world-rotation controller gains), and the controllers' torques
// are added to the bodies. The ragdoll must stand, and a cut arm must fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {
namespace {

using zk::ConfigurableJointMotion;
using zk::Quaternion;
using zk::Vector3;
using Motion = ConfigurableJointMotion;

struct Humanoid {
    zk::GameObject* root = nullptr;
    zk::Transform* moveRoot = nullptr;
    std::vector<RagdollJoint*> joints;  // rig order
    std::map<std::string, RagdollJoint*> byName;
    // Takes the name without its prefix, such as Hips. at() throws for a name the rig lacks, so a
    // typo ends the test instead of yielding null.
    RagdollJoint* Bone(const std::string& suffix) { return byName.at("mixamorig1:" + suffix); }
};

// Builds two parallel trees under root: the physical bones with body, collider and joints, and
// under moveRoot a bare target tree with the same local positions, whose rotations the controllers
// steer towards. Bones are made in rig order, so bodies[b.parent] already exists when a child
// needs it.
Humanoid BuildHumanoid(zk::World& world, Vector3 origin) {
    Humanoid h;
    h.root = world.CreateGameObject("Human");
    // Stand on the ground: the lowest foot point touches y = 0.
    {
        auto probe = zk::testrig::MakeHumanoidRig({0, 0, 0});
        float lowest = 1e9f;
        for (const auto& b : probe)
            if (b.box) lowest = std::min(lowest, b.center.y - b.size.y / 2);
        // The foot boxes are centred at 0.0544 and are 0.0816 high, so the lowest point is 0.0136
        // above the rig's origin and the human is lowered by that much.
        origin.y -= lowest;
    }
    h.root->transform().SetPosition(origin);
    h.moveRoot = &world.CreateGameObject("MoveRoot", &h.root->transform())->transform();
    auto rig = zk::testrig::MakeHumanoidRig(origin);
    std::vector<zk::GameObject*> bodies, targets;
    std::vector<zk::Collider*> colliders;
    for (const auto& b : rig) {
        // Physical bone, under its parent bone (through a plain neck where the
        // rig has one).
        zk::Transform* parent = &h.root->transform();
        zk::Transform* targetParent = h.moveRoot;
        if (b.parent >= 0) {
            parent = &bodies[size_t(b.parent)]->transform();
            targetParent = &targets[size_t(b.parent)]->transform();
            // The neck has no body. The joint below still connects to the parent bone's body, and
            // the neck is repeated in the target tree so that local positions match on both sides.
            if (b.neckParent) {
                auto* neck = world.CreateGameObject("Neck", parent);
                neck->transform().SetPosition(rig[size_t(b.parent)].position + Vector3{0, 0.2f, 0});
                parent = &neck->transform();
                auto* tneck = world.CreateGameObject("Neck", targetParent);
                tneck->transform().SetLocalPosition(neck->transform().localPosition());
                targetParent = &tneck->transform();
            }
        }
        zk::GameObject* go = world.CreateGameObject(b.name, parent);
        go->transform().SetPosition(b.position);
        zk::GameObject* target = world.CreateGameObject(b.name, targetParent);
        // Copies the local position that results from the world position set above, so the
        // physical bone must be placed first.
        target->transform().SetLocalPosition(go->transform().localPosition());
        bodies.push_back(go);
        targets.push_back(target);

        auto* rb = go->AddComponent<zk::Rigidbody>();
        rb->SetMass(zk::testrig::kTotalMass * b.massShare);
        rb->SetMaxAngularVelocity(20);
        zk::Collider* col;
        // The bones are created without any rotation, so a world offset serves as a local one.
        Vector3 localCenter = b.center - b.position;
        if (b.box) {
            auto* box = go->AddComponent<zk::BoxCollider>();
            box->SetSize(b.size);
            col = box;
        } else {
            auto* cap = go->AddComponent<zk::CapsuleCollider>();
            cap->SetRadius(b.radius);
            cap->SetHeight(b.height);
            col = cap;
        }
        col->SetCenter(localCenter);
        colliders.push_back(col);
        auto* joint = go->AddComponent<zk::ConfigurableJoint>();
        if (b.parent >= 0) {
            joint->SetConnectedBody(bodies[size_t(b.parent)]->GetComponent<zk::Rigidbody>());
            // Locked positions and limited angles make a ball joint: the child may turn within its
            // limits but not leave its parent.
            joint->SetXMotion(Motion::Locked);
            joint->SetYMotion(Motion::Locked);
            joint->SetZMotion(Motion::Locked);
            joint->SetAngularXMotion(Motion::Limited);
            joint->SetAngularYMotion(Motion::Limited);
            joint->SetAngularZMotion(Motion::Limited);
            joint->SetRotationDriveMode(zk::RotationDriveMode::Slerp);
            joint->SetLowAngularXLimit({b.lowerY, 0, 0});
            joint->SetHighAngularXLimit({b.upperY, 0, 0});
            joint->SetAngularYLimit({b.rangeZ, 0, 0});
            joint->SetAngularZLimit({b.rangeX, 0, 0});
        }
        auto* rj = go->AddComponent<RagdollJoint>();
        rj->Reset();
        rj->collider = col;
        rj->target = &target->transform();
        if (b.parent < 0) {
            // The root keeps its joint's defaults: free, connected to nothing.
            rj->SetJointRotMotion(Motion::Free);
            rj->SetJointPosMotion(Motion::Free);
        } else {
            rj->SetJointRotMotion(Motion::Limited);
        }
        h.joints.push_back(rj);
        h.byName[b.name] = rj;
    }
    // The human's own parts ignore each other (its IgnoreCollision lists).
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j)
            zk::Physics::IgnoreCollision(colliders[i], colliders[j], true);
    // Initialisation as the human does it.
    for (RagdollJoint* j : h.joints) {
        j->Init();
        j->rigidbody->SetMaxAngularVelocity(50);
    }
    // With no connected body, a locked position would pin the hips to the world and the human
    // could not fall at all.
    h.Bone("Hips")->SetJointPosMotion(Motion::Free);
    return h;
}

// One posture pass (player or enemy, alive) with the cut rules for arms.
struct Posture : zk::Component {
    ZK_COMPONENT(Posture, zk::Component)
public:
    // Read without a null check on each step, so it must be set before the first step and stay
    // valid while the world is stepped.
    Humanoid* human = nullptr;
    bool player = true;
    std::vector<RagdollJoint*> cut;
    bool IsCut(RagdollJoint* j) const { return std::find(cut.begin(), cut.end(), j) != cut.end(); }

    // Turns the world rotation error between bone and target into a torque on the body. The gains
    // must already be set, which is why Row calls it last.
    void UpdateRot(RagdollJoint* j) {
        Vector3 t = j->pidRot->ManualUpdate(j->transform().rotation(), j->target->rotation(),
                                            zk::Time::fixedDeltaTime(), 1);
        j->rigidbody->AddTorque(t, zk::ForceMode::Force);
    }
    // Applies one row: s, d and f are the joint drive's spring, damper and maximum force, kp and
    // kd the controller gains. With setMotion false, m is ignored.
    void Row(RagdollJoint* j, bool setMotion, Motion m, float s, float d, float f, float kp,
             float kd, bool update) {
        if (setMotion) j->SetJointRotMotion(m);
        j->SetJointRotDrive(s, d, f);
        j->SetPidRot(kp, 0, kd);
        if (update) UpdateRot(j);
    }
    void FixedUpdate() override {
        Humanoid& h = *human;
        for (RagdollJoint* j : h.joints) {
            j->ResetJoint();
            const std::string& n = j->gameObject().name();
            auto is = [&](const char* s) { return n == std::string("mixamorig1:") + s; };
            // Bones without a side pick the right arm here. That has no effect, because armCut is
            // read just by the forearm and hand rows.
            bool left = n.find("Left") != std::string::npos;
            RagdollJoint* ua = h.Bone(left ? "LeftArm" : "RightArm");
            RagdollJoint* la = h.Bone(left ? "LeftForeArm" : "RightForeArm");
            bool armCut = IsCut(ua) || IsCut(la);
            if (is("Hips")) {
                // The player's hips are held by the world-rotation controller, the enemy's by the
                // joint's own spring, which needs no torque from here.
                if (player)
                    Row(j, false, Motion::Free, 0, 0, 0, 10000, 0, true);
                else
                    Row(j, false, Motion::Free, 10000, 0, 10000, 0, 0, false);
            } else if (is("Spine") || is("Spine1")) {
                Row(j, true, Motion::Limited, 0, 0, 0, 10, 100, true);
            } else if (is("Head")) {
                // The head follows the heading of moveRoot instead of its own target bone.
                j->target = h.moveRoot;
                Row(j, true, Motion::Limited, 0, 0, 0, 100, 10, true);
            } else if (is("LeftArm") || is("RightArm")) {
                // Tests this bone alone: with just the forearm cut, the upper arm keeps its spring
                // of 100.
                if (IsCut(j))
                    Row(j, true, Motion::Limited, 0, 0, 0, 0, 0, false);
                else
                    Row(j, true, Motion::Limited, 100, 0, 100, 0, 0, true);
            } else if (is("LeftForeArm")) {
                if (armCut)
                    Row(j, true, Motion::Limited, 0, 0, 0, 0, 0, false);
                else
                    Row(j, true, Motion::Limited, 100, 0, 100, 0, 0, false);
            } else if (is("RightForeArm")) {
                Row(j, true, Motion::Limited, 0, 0, 0, 0, 0, !armCut);
            } else if (is("LeftHand") || is("RightHand")) {
                Row(j, true, armCut ? Motion::Free : Motion::Locked, 0, 0, 0, 0, 0, !armCut);
            } else if (is("LeftUpLeg") || is("RightUpLeg")) {
                Row(j, true, Motion::Limited, 0, 0, 0, 100000, 100, true);
                // The upper and lower leg colliders are off, so the foot boxes are what meets the
                // ground under a standing body.
                if (j->collider) j->collider->SetEnabled(false);
            } else if (is("LeftLeg") || is("RightLeg")) {
                Row(j, true, Motion::Limited, 0, 0, 0, 1000, 100, true);
                if (j->collider) j->collider->SetEnabled(false);
            } else if (is("LeftFoot") || is("RightFoot")) {
                // Locked to the lower leg, so the foot's angle comes from the leg controllers and
                // it needs no gains of its own.
                Row(j, true, Motion::Locked, 0, 0, 0, 0, 0, false);
            }
        }
    }
};
ZK_COMPONENT_IMPL(Posture)

class HumanoidStands : public testing::Test {
protected:
    void SetUp() override {
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Physics::SetDefaultSolverIterations(8);
        world.MakeActive();
        // Must equal the step passed to FixedStep in Run, because UpdateRot takes its dt from
        // here.
        zk::Time::SetFixedDeltaTime(0.005f);
        auto* ground = world.CreateGameObject("Ground");
        // A box 1 m thick centred at -0.5 has its top at y = 0, where BuildHumanoid puts the
        // soles.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<zk::BoxCollider>()->SetSize({40, 1, 40});
    }

    struct Result {
        float minHipsRatio = 1e9f;
        float maxSeparation = 0;
        float maxSpin = 0;
        bool finite = true;
    };

    // Steps the world and records the extremes. The hips height is compared with the height at the
    // start of this call, not at spawn, so the run after the cut is judged from the settled pose.
    // Joints in skip are left out of the gap measure but still count for finiteness and spin.
    Result Run(Humanoid& h, float seconds, const std::vector<RagdollJoint*>& skip = {}) {
        auto* sys = zk::PhysicsSystem::Of(&world);
        world.RunPendingStarts();
        Result r;
        float startY = h.Bone("Hips")->transform().position().y;
        // The added half rounds to the nearest step: 10 s gives 2000 steps even if the division
        // lands just below.
        int steps = int(seconds / 0.005f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            world.FixedStep(0.005f);
            r.minHipsRatio =
                std::min(r.minHipsRatio, h.Bone("Hips")->transform().position().y / startY);
            for (RagdollJoint* j : h.joints) {
                r.finite = r.finite && j->transform().position().IsFinite() &&
                           j->transform().rotation().IsFinite();
                r.maxSpin = std::max(r.maxSpin, j->rigidbody->angularVelocity().magnitude());
                if (j == h.Bone("Hips") || std::find(skip.begin(), skip.end(), j) != skip.end())
                    continue;
                // A held joint keeps both anchors at one point; their distance is how far the
                // solver let it drift.
                auto id = j->joint->jointId();
                float sep =
                    Vector3::Distance(sys->scene().JointAnchorA(id), sys->scene().JointAnchorB(id));
                r.maxSeparation = std::max(r.maxSeparation, sep);
            }
        }
        return r;
    }

    zk::World world;
};

TEST_F(HumanoidStands, PlayerAndEnemyStandForTenSeconds) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "enemy");
        Humanoid h = BuildHumanoid(world, {player ? 0.0f : 3.0f, 0, 0});
        auto* posture = h.root->AddComponent<Posture>();
        posture->human = &h;
        posture->player = player;
        Result r = Run(h, 10);
        EXPECT_TRUE(r.finite);
        // The hips start at about 0.986 m, so this allows them to sink by roughly 5 cm.
        EXPECT_GT(r.minHipsRatio, 0.95f);
        EXPECT_LT(r.maxSeparation, 0.01f);
        EXPECT_LT(r.maxSpin, 20.0f);
        float tilt =
            Quaternion::Angle(h.Bone("Hips")->transform().rotation(), Quaternion::identity());
        EXPECT_LT(tilt, 5.0f);
        std::printf(
            "%s: lowest hips %.4f of start, widest joint gap %.4f m, peak spin %.2f rad/s, "
            "hips tilt %.2f deg\n",
            player ? "player" : "enemy", double(r.minHipsRatio), double(r.maxSeparation),
            double(r.maxSpin), double(tilt));
        // Must happen before h leaves scope, since the Posture on root points at h.
        world.DestroyImmediate(h.root);
    }
}

TEST_F(HumanoidStands, CutArmFallsAway) {
    Humanoid h = BuildHumanoid(world, {0, 0, 0});
    auto* posture = h.root->AddComponent<Posture>();
    posture->human = &h;
    Run(h, 1);
    RagdollJoint* arm = h.Bone("LeftArm");
    Vector3 shoulder = arm->transform().position();
    arm->SetKilled();
    // SetKilled changes the joint once, while Posture writes its rows each step; without this
    // entry the next step would give the arm its spring back.
    posture->cut.push_back(arm);
    EXPECT_TRUE(arm->killed);
    // The severed arm's anchors part as it falls, so its joint is skipped; the forearm and hand
    // stay measured.
    Result r = Run(h, 3, {arm});
    EXPECT_TRUE(r.finite);
    // The arm lies on the ground, away from the shoulder it hung from; the
    // body still stands.
    EXPECT_GT(Vector3::Distance(arm->transform().position(), shoulder), 0.5f);
    EXPECT_LT(arm->rigidbody->worldCenterOfMass().y, 0.3f);
    EXPECT_GT(r.minHipsRatio, 0.95f);
    // The widest gap is the standing ankle's, which carries a lopsided body
    // after the cut: 0.9 to 1.35 cm in measured runs, depending on the last
    // bit of the maths functions, so the bound sits above that spread.
    EXPECT_LT(r.maxSeparation, 0.015f);
}

}  // namespace
}  // namespace zarvik
