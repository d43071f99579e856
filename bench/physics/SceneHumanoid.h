/*
 * Creates one jointed figure in a PhysicsScene and steers it towards its rest pose. Build comes
 * first, since it fills the vectors of bodies, joints and rig bones that the other methods index
 * together; LockHandsAndFeet may follow it. Drive sets the drives but does not step the scene, so
 * the caller runs it before each step.
 */
#pragma once
// The test humanoid built directly on PhysicsScene, posed and driven each
// step the way the swordsman's posture pass drives a living player's body:
// world-rotation drives on hips, spine, chest, head and legs (half the
// controller gains, as the quaternion error is sin(angle/2)), slerp drives on
// the arms, feet and hands locked.
#include <string>
#include <vector>

#include "engine/physics/PhysicsScene.h"
#include "tests/human_drive/HumanoidRig.h"

namespace zk::bench {

// Holds ids only; the bodies and joints live in the scene passed to Build, and the same scene must
// be passed to the other methods. Build once per object: it replaces the rig but appends ids, so a
// second call would break the shared index.
struct SceneHumanoid {
    std::vector<physics::BodyId> bodies;
    std::vector<physics::JointId> joints;  // kInvalidId for the root
    std::vector<testrig::RigBone> rig;

    void Build(physics::PhysicsScene& scene, const Vector3& origin) {
        using namespace physics;
        rig = testrig::MakeHumanoidRig(origin);
        std::vector<ColliderId> colliders;
        for (const auto& b : rig) {
            BodyDesc d;
            d.position = b.position;
            d.mass = testrig::kTotalMass * b.massShare;
            d.maxAngularVelocity = 50;
            ColliderDesc c;
            // The body's origin sits at the bone's joint position, so the shape is offset to where
            // the limb's middle is.
            c.shape.center = b.center - b.position;
            if (b.box) {
                c.shape.type = ShapeType::Box;
                c.shape.size = b.size;
            } else {
                c.shape.type = ShapeType::Capsule;
                c.shape.radius = b.radius;
                c.shape.height = b.height;
            }
            BodyId id = scene.CreateBody(d, std::span<const ColliderDesc>(&c, 1));
            bodies.push_back(id);
            colliders.push_back(scene.Colliders(id)[0]);
            JointDesc j;
            j.bodyA = id;
            if (b.parent >= 0) {
                // Works only because the rig lists a parent before its children.
                j.bodyB = bodies[size_t(b.parent)];
                for (auto& m : j.linear) m = Motion::Locked;
                for (auto& m : j.angular) m = Motion::Limited;
                j.lowTwist = b.lowerY;
                j.highTwist = b.upperY;
                j.swingY = b.rangeZ;
                j.swingZ = b.rangeX;
                joints.push_back(scene.CreateJoint(j));
            } else {
                // The root gets a joint as well, which keeps joints aligned with bodies and gives
                // Drive something to set the hips' slerp drive on.
                joints.push_back(scene.CreateJoint(j));  // free, to the world
            }
        }
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t k = i + 1; k < colliders.size(); ++k)
                scene.IgnoreCollision(colliders[i], colliders[k], true);
        // Leg colliders are off while alive.
        for (size_t i = 0; i < rig.size(); ++i)
            if (rig[i].name.find("Leg") != std::string::npos)
                scene.SetColliderEnabled(colliders[i], false);
    }

    // Compares the whole name, so Spine does not also match Spine1 as a substring search would.
    bool Is(size_t i, const char* suffix) const {
        return rig[i].name == std::string("mixamorig1:") + suffix;
    }

    // One posture step (targets are the rest pose).
    void Drive(physics::PhysicsScene& scene, bool useHipsJointDrive) const {
        using namespace physics;
        // Takes controller gains and halves them: 10000 arrives at the scene as a spring of 5000.
        auto world = [&](size_t i, float kp, float kd) {
            DriveDesc d;
            d.spring = kp / 2;
            d.damper = kd / 2;
            scene.DriveRotation(bodies[i], {}, d, DriveError::Chord, {});
        };
        for (size_t i = 0; i < rig.size(); ++i) {
            // Starts at zero and is written for every bone on every call, so a bone with no slerp
            // case has its joint drive switched off, not left as it was.
            DriveDesc slerp{0, 0, 0};
            if (Is(i, "Hips")) {
                // The hips are held either through their joint to the world or by a world drive,
                // never both in one step.
                if (useHipsJointDrive)
                    slerp = {10000, 0, 10000};
                else
                    world(i, 10000, 0);
            } else if (Is(i, "Spine") || Is(i, "Spine1")) {
                world(i, 10, 100);
            } else if (Is(i, "Head")) {
                world(i, 100, 10);
            } else if (Is(i, "LeftArm") || Is(i, "RightArm") || Is(i, "LeftForeArm")) {
                slerp = {100, 0, 100};
            } else if (Is(i, "LeftUpLeg") || Is(i, "RightUpLeg")) {
                world(i, 100000, 100);
            } else if (Is(i, "LeftLeg") || Is(i, "RightLeg")) {
                world(i, 1000, 100);
            }
            scene.SetSlerpDrive(joints[i], slerp);
        }
    }

    // Build has already locked the linear axes; what changes here is the angular ones, from
    // limited to locked. Needs the joints from Build.
    void LockHandsAndFeet(physics::PhysicsScene& scene) const {
        using namespace physics;
        Motion lin[3] = {Motion::Locked, Motion::Locked, Motion::Locked};
        Motion lk[3] = {Motion::Locked, Motion::Locked, Motion::Locked};
        for (size_t i = 0; i < rig.size(); ++i)
            if (rig[i].name.find("Hand") != std::string::npos ||
                rig[i].name.find("Foot") != std::string::npos)
                scene.SetJointMotions(joints[i], lin, lk);
    }
};

}  // namespace zk::bench
