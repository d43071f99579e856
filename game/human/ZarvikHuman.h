#pragma once
// The swordsman: the unit used for the player's character and for human
// enemies. Its body is a ragdoll of RagdollJoint bones following a target
// skeleton under `moveRoot`. The game never moves the body: it turns
// `moveRoot` toward the walking direction, moves the foot goals along two
// curves (placed by two-bone IK), sets every bone's drive and controller
// gains each physics step (the posture pass) and pushes the hips forward
// while the body is slower than 1 m/s. The player's human also drives the
// sword. Hits cut limbs: the joint is freed, the mesh region re-bound, blood
// sprayed and, by the cut rules, the human dies. Which bone plays which
// role, the posture rows, the cut rules and the re-binding steps are the rig
// table's (Characters/HumanRig, written by tools/chargen with the mesh).
//
// Needs: the unit base and level (battle), the pool and registries (app),
// the stick and touch flags (input, ui), sounds (audio), curves (anim,
// effects), physics, and the skinned body (render).
#include <vector>

#include <array>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "game/app/IntState.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RigBinding.h"
#include "game/tools/RigTable.h"

namespace zarvik {

class BloodSplatter;
class IgnoreCollision;
class RagdollJoint;
class SkinnedMeshWeight;
class TwoBoneIk;
class ZarvikEye2;
class ZarvikFootBody;
class ZarvikLevel;
class ZarvikSword;

class ZarvikHuman : public ZarvikUnit {
    ZK_COMPONENT(ZarvikHuman, ZarvikUnit)
public:
    enum class MoveState : int32_t { Stop = 0, Move = 1 };
    static constexpr int KilledState_Killed = 1;
    /// The roles the code names, in the order of the rig binding.
    enum Role : int {
        kHips,
        kHead,
        kSpine,
        kChest,
        kLeftUpperArm,
        kLeftLowerArm,
        kLeftHand,
        kRightUpperArm,
        kRightLowerArm,
        kRightHand,
        kLeftUpperLeg,
        kLeftLowerLeg,
        kLeftFoot,
        kRightUpperLeg,
        kRightLowerLeg,
        kRightFoot,
        kRoleCount
    };
    static const std::array<const char*, kRoleCount> kRoleNames;
    static constexpr const char* kDefaultRig = "Characters/HumanRig";

    zk::Asset<RigTable> rig;  // empty: kDefaultRig

    zk::Ref<SkinnedMeshWeight> weight;
    std::vector<zk::Ref<ZarvikEye2>> eyes;
    zk::Ref<ZarvikSword> sword;
    std::vector<zk::Ref<RagdollJoint>> cutBones;  // in cut order, no duplicates
    zk::Ref<zk::Transform> moveRoot;
    zk::AnimationCurve footCurveY;  // foot height profile over one step, on [0, 1]
    zk::AnimationCurve footCurveZ;  // foot forward profile over one step
    zk::Ref<TwoBoneIk> leftFootIk;
    zk::Ref<TwoBoneIk> rightFootIk;
    float moveSpeed = 0;  // length of the last move vector
    std::vector<zk::Ref<IgnoreCollision>> ignoreCollisions;
    zk::Ref<RagdollJoint> spine, chest;
    zk::Ref<RagdollJoint> leftUpperArm, leftLowerArm, leftHand;
    zk::Ref<RagdollJoint> rightUpperArm, rightLowerArm, rightHand;
    zk::Ref<RagdollJoint> leftUpperLeg, leftLowerLeg, leftFoot;
    zk::Ref<RagdollJoint> rightUpperLeg, rightLowerLeg, rightFoot;
    bool rideHorse = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("moveRoot", moveRoot);
        v("footCurveY", footCurveY);
        v("footCurveZ", footCurveZ);
        v("leftFootIk", leftFootIk);
        v("rightFootIk", rightFootIk);
        v("rig", rig);
    }

    ZarvikHuman();

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void UpdateEvent() override;
    /// A touch went down or up this frame: the next physics step forgets the
    /// sword's position error. UpdateEvent does it for a swordsman on foot;
    /// a mount whose UpdateEvent runs instead tells its rider.
    void LatchTouchEdge() { swordTouchEdge_ = true; }
    void Damage(const ZarvikAttackData& attackData) override;
    void Move(const zk::Vector3& dir) override;
    void Stop() override;
    void SetKilled() override;
    void ManualFixedUpdate() override;
    zk::Vector3 HipsTargetForward() const override;

    void Rotate(const zk::Vector3& dir, bool useCameraRot);
    void UpdateRot(RagdollJoint* joint);
    void Cut(RagdollJoint* joint);
    void FixedUpdateKilledJoint();
    void UpdateEyes();
    void UpdateSwordPos();
    void UpdateSwordRot();

    bool IsCut(const RagdollJoint* joint) const;
    bool LeftArmCut() const;
    bool RightArmCut() const;
    bool IsCuttable(const RagdollJoint* joint) const;
    const RigBinding& rigBinding() const { return rig_; }
    /// The roles of the bones cut so far.
    RigBinding::RoleMask CutMask() const;
    const IntState& moveState() const { return moveState_; }
    const IntState& killedState() const { return killedState_; }
    /// Footstep sounds requested since Init.
    int footstepCount() const { return footstepCount_; }
    ZarvikFootBody* leftFootBody() const;
    ZarvikFootBody* rightFootBody() const;

private:
    void UpdateMove();
    void UpdateJoint();
    void UpdateFootTarget(TwoBoneIk* ik, float phase);
    void PlayFootstep(ZarvikFootBody* foot);
    void SpawnBlood(RagdollJoint* bone);
    void LandOnFloor(BloodSplatter* blood) const;

    zk::Ref<ZarvikLevel> level_;
    RigBinding rig_;
    int alivePosture_ = -1;
    IntState moveState_;
    IntState killedState_;
    zk::Ref<ZarvikFootBody> leftFootBody_, rightFootBody_;
    bool lookAtCameraWhenKilled_ = true;
    bool swordTouchEdge_ = false;
    int footstepCount_ = 0;
    bool nanReported_ = false;  // a touch went down or up since the last step
};

}  // namespace zarvik
