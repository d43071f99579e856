#pragma once
// The horse: a four-legged ragdoll the player rides. The stick turns its
// heading (relative to the camera); every physics step the move root and the
// rider's move root take that heading, the hooves' goals move along the trot
// curves (placed by two-bone IK on the target legs), every bone's world
// rotation controller pulls it toward its target, and while the horse runs
// and a hoof is on the ground the hips are pushed along the heading. The
// rider, a swordsman sitting in the saddle, is stepped by the horse.
//
// Nothing is turned by hand: the heading reaches the bodies through the
// hips' and chest's world-rotation drives (the physics layer's implicit
// drive), and the rider's shins are joined to the horse's back so he keeps
// his seat.
//
// The bones are found by role through the horse's rig table
// (Characters/HorseRig, made by tools/chargen).
#include <array>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "engine/math/Quaternion.h"
#include "game/app/IntState.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RigBinding.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikFootBody.h"
#include "game/human/ZarvikHuman.h"
#include "game/tools/RigTable.h"

namespace zarvik {

class ZarvikHorse : public ZarvikUnit {
    ZK_COMPONENT(ZarvikHorse, ZarvikUnit)
public:
    enum class MoveEnum : int32_t { Stop = 0, Run = 1 };
    /// The roles the code names, in the order of the rig binding.
    enum Role : int {
        kHips,
        kChest,
        kNeck,
        kHead,
        kLeftUpperLeg,
        kLeftLowerLeg,
        kLeftFoot,
        kRightUpperLeg,
        kRightLowerLeg,
        kRightFoot,
        kLeftUpperArm,
        kLeftLowerArm,
        kLeftHand,
        kRightUpperArm,
        kRightLowerArm,
        kRightHand,
        kTail1,
        kTail2,
        kTail3,
        kRoleCount
    };
    static const std::array<const char*, kRoleCount> kRoleNames;
    static constexpr const char* kDefaultRig = "Characters/HorseRig";

    zk::Asset<RigTable> rig;  // empty: kDefaultRig
    zk::Ref<SkinnedMeshWeight> weight;
    /// The leg solvers; the first four are driven: hind left, hind right,
    /// front left, front right.
    std::vector<zk::Ref<TwoBoneIk>> iks;
    /// Over the step phase in [0, 1]: [0] the hoof's lift, [1] its swing
    /// forward; both read by the hoof table in UpdatePos.
    std::vector<zk::AnimationCurve> footCurves;
    float moveSpeed = 0;  // length of the last move direction; 0 when stopped
    std::vector<zk::Ref<zk::Transform>> targets;  // the target skeleton
    zk::Ref<zk::Transform> moveRoot;
    /// Hoof contact counters. (The base's `foots`, joints, stays empty.)
    std::vector<zk::Ref<ZarvikFootBody>> foots;
    zk::Ref<ZarvikHuman> human;  // the rider
    IntState move;
    // By role. The base's `head` stays empty: this one is the horse's.
    zk::Ref<RagdollJoint> chest, neck, head;
    zk::Ref<RagdollJoint> leftUpperLeg, leftLowerLeg, leftFoot, rightUpperLeg, rightLowerLeg,
        rightFoot;
    zk::Ref<RagdollJoint> leftUpperArm, leftLowerArm, leftHand, rightUpperArm, rightLowerArm,
        rightHand;
    zk::Ref<RagdollJoint> tail1, tail2, tail3;
    zk::Quaternion toRot;          // the heading; the horse's own until the first Move
    float pushAcceleration = 100;  // m/s^2 on the hips while running on a hoof
    float trotSpeed = 2.2f;        // m/s along the heading above which the push rests

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("rig", rig);
        v("weight", weight);
        v("iks", iks);
        v("footCurves", footCurves);
        v("targets", targets);
        v("moveRoot", moveRoot);
        v("foots", foots);
        v("human", human);
        v("pushAcceleration", pushAcceleration);
        v("trotSpeed", trotSpeed);
    }

    ZarvikHorse();

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void UpdateEvent() override;
    /// A hit on the rider is the rider's; the horse itself takes none.
    void Damage(const ZarvikAttackData& attackData) override;
    void Move(const zk::Vector3& direction) override;
    void Stop() override;
    void SetKilled() override;
    void ManualFixedUpdate() override;
    zk::Vector3 HipsTargetForward() const override;
    /// The barrel's facing: the hips bone runs along it (its +Y).
    zk::Vector3 HipsForward() const override;

    /// Hoof sounds: one "walk" per landing.
    void Update() override;

    /// A hoof is on something that is not part of the player.
    bool AnyHoofDown() const;
    /// The rider's hips in the frame of the horse's hips body (m), or zero.
    zk::Vector3 RiderSeatOffset() const;
    const RigBinding& rigBinding() const { return rig_; }

private:
    void UpdateRot();
    void UpdatePos();
    void DriveJoints(bool running);
    void SeatRider();

    RigBinding rig_;
    zk::Quaternion saddleToRider_;  // the rider's heading in the hips body's frame
};

}  // namespace zarvik
