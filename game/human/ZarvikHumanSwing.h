#pragma once
// The swinging swordsman: a limp ragdoll that carries swords and moves by
// grappling. Each tap fires a line from one hand (the hands take turns) to a
// point high ahead, and the hand is pulled there; a tap on an enemy locks the
// line onto the tapped bone and flings the whole body at it with gravity
// overcome. Dragging sideways while the finger is down steers the body, and
// the camera turns toward the nearest living enemy. No walking, no posture,
// no damage of its own: its swords cut what they pass.
//
// The pull is a controller's force, capped at a few times the body's weight
// and shared along the arm (hand, forearm, upper arm, chest), so the hand is
// not torn from the arm by a force many times the weight of a 1 kg body.
#include <array>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RigBinding.h"

namespace zk {
class LineRenderer;
class Material;
class Transform;
}  // namespace zk

namespace zarvik {

class IgnoreCollision;
class PidPos;
class RagdollJoint;
class SkinnedMeshWeight;
class ZarvikEye2;
class ZarvikLevel;
class ZarvikSword;

class ZarvikHumanSwing : public ZarvikUnit {
    ZK_COMPONENT(ZarvikHumanSwing, ZarvikUnit)
public:
    ZarvikHumanSwing();

    std::vector<zk::Ref<ZarvikSword>> swords;
    zk::Ref<SkinnedMeshWeight> weight;
    std::vector<zk::Ref<ZarvikEye2>> eyes;
    std::vector<zk::Ref<RagdollJoint>> cutBones;
    zk::Ref<PidPos> swingPid;
    zk::Ref<zk::Transform> swingTo;
    zk::Ref<zk::LineRenderer> lineRenderer;
    zk::Asset<zk::Material> swingMaterial;
    zk::Asset<zk::Material> attackMaterial;
    std::vector<zk::Ref<IgnoreCollision>> ignoreCollisions;
    zk::Ref<RagdollJoint> spine, chest;
    zk::Ref<RagdollJoint> leftUpperArm, leftLowerArm, leftHand;
    zk::Ref<RagdollJoint> rightUpperArm, rightLowerArm, rightHand;
    zk::Ref<RagdollJoint> leftUpperLeg, leftLowerLeg, leftFoot;
    zk::Ref<RagdollJoint> rightUpperLeg, rightLowerLeg, rightFoot;

    /// The grapple's pull is capped at this many times the body's weight.
    static constexpr float kPullWeights = 3.0f;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("swords", swords);
        v("weight", weight);
        v("cutBones", cutBones);
        v("swingPid", swingPid);
        v("swingTo", swingTo);
        v("lineRenderer", lineRenderer);
        v("swingMaterial", swingMaterial);
        v("attackMaterial", attackMaterial);
    }

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void UpdateEvent() override;
    void ManualFixedUpdate() override;
    bool TapsToMove() const override { return true; }

    bool swinging() const { return swing_; }
    bool swingLeft() const { return swingLeft_; }
    RagdollJoint* attackTargetJoint() const { return attackTargetJoint_.get(); }
    /// The hand the line leaves from now.
    RagdollJoint* ActiveHand() const;
    /// What a tap at this screen position does (the pointer's down frame).
    void Tap(const zk::Vector3& screenPosition);

private:
    void FixedUpdate_Swing();
    void UpdateLine();
    void TurnCamera(float dt);
    float BodyMass() const;

    zk::Ref<ZarvikLevel> level_;
    bool swing_ = false;
    bool swingLeft_ = false;
    zk::Ref<RagdollJoint> attackTargetJoint_;
    zk::Vector3 attackJointOffset_{};
    std::vector<zk::RaycastHit> hitInfos_;
    zk::Vector3 downPosition_{};
    zk::Vector3 pointer_{};
    RigBinding rig_;
};

}  // namespace zarvik
