#pragma once
// The dinosaur: a large two-legged ragdoll with a long neck and tail. On a
// fixed cycle it turns toward the player, charges on its legs, lunges its
// head at the player and rests; while it lunges its head bites (whatever of
// another unit it touches is hurt and flung) and it cannot be hurt. The
// sword cuts its head, the middle or end of its tail, or either thigh; as an
// enemy the first cut kills it.
//
// Every bone is pulled toward the world rotation of its target bone by its
// rotation controller; the dinosaur only sets the gains (the rig table's
// "alive" and "dead" postures), turns the hips target, places the two foot
// goals and, lunging, pulls its head with a position controller. Its frame
// and physics steps are its own engine callbacks, not the level's.
//
// Needs: the unit base and level (battle), routines (app), the ragdoll
// joints, leg IK, body split and rig binding (human), camera shakes (camera),
// sounds and vibration (audio).
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "game/app/ManualCoroutine.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RigBinding.h"
#include "game/tools/RigTable.h"

namespace zk {
class Collision;
class ImpulseSource;
}  // namespace zk

namespace zarvik {

class IgnoreCollision;
class SkinnedMeshWeight;
class TwoBoneIk;
class ZarvikLevel;

class ZarvikDinosaur : public ZarvikUnit {
    ZK_COMPONENT(ZarvikDinosaur, ZarvikUnit)
public:
    /// The roles the code names, in the order of the rig binding.
    enum Role : int {
        kHips,
        kMouth1,
        kMouth2,
        kSpine1,
        kSpine2,
        kNeck,
        kHead,
        kTail1,
        kTail2,
        kTail3,
        kLeftLeg1,
        kLeftLeg2,
        kLeftLeg3,
        kRightLeg1,
        kRightLeg2,
        kRightLeg3,
        kLeftFoot,
        kRightFoot,
        kRoleCount
    };
    static const std::array<const char*, kRoleCount> kRoleNames;
    static constexpr const char* kDefaultRig = "Characters/DinosaurRig";

    // Cycle lengths, s of game time.
    static constexpr float kStartWait = 1.0f;
    static constexpr float kTurnTime = 0.5f;
    // The charge: 100 frames at 60 a second, as long as it lasts when each
    // frame counts one 0.005 s physics step toward 0.5 s, at any frame rate.
    static constexpr float kChargeTime = 100.0f / 60.0f;
    static constexpr float kLungeTime = 0.5f;
    static constexpr float kRestTime = 3.0f;
    /// The bite flings a body at twice the head's speed, never faster than
    /// this (m/s): faster bodies tunnel through walls and the floor.
    static constexpr float kMaxFlingSpeed = 12.0f;
    /// While the legs step, every intact part is driven along the heading up
    /// to this speed (m/s) at kChargeAccel (m/s^2): the free knees swing
    /// stiff legs that carry the body only ~0.3 m a stride by themselves.
    static constexpr float kChargeSpeed = 3.5f;
    static constexpr float kChargeAccel = 10.0f;

    zk::Ref<SkinnedMeshWeight> weight;
    zk::Ref<TwoBoneIk> leftLegIk, rightLegIk;
    zk::AnimationCurve footZ;  // forward offset of a foot over its step phase, on [0, 1]
    zk::AnimationCurve footY;  // height of a foot over its step phase
    zk::Ref<zk::Transform> moveRoot;
    zk::Asset<RigTable> rig;  // empty: kDefaultRig

    zk::Ref<ZarvikLevel> level;
    std::vector<zk::Ref<RagdollJoint>> cutJoints;
    zk::Ref<RagdollJoint> spine1, spine2, neck, mouth1, mouth2, tail1, tail2, tail3;
    zk::Ref<RagdollJoint> leftLeg1, leftLeg2, leftLeg3, rightLeg1, rightLeg2, rightLeg3;
    float footTime = 0;  // leg cycle clock, in [0, 1]
    std::unique_ptr<ManualCoroutine> coAction;
    bool run = false;     // the legs step
    bool attack = false;  // the lunge is on
    std::vector<zk::Ref<IgnoreCollision>> ignoreCollisions;
    zk::Ref<zk::ImpulseSource> impulse;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("weight", weight);
        v("leftLegIk", leftLegIk);
        v("rightLegIk", rightLegIk);
        v("footZ", footZ);
        v("footY", footY);
        v("moveRoot", moveRoot);
        v("rig", rig);
    }

    ZarvikDinosaur();
    ~ZarvikDinosaur() override;

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void Damage(const ZarvikAttackData& attackData) override;
    void SetKilled() override;
    void Cut(RagdollJoint* joint);

    void Update() override;
    void FixedUpdate() override;

    const RigBinding& rigBinding() const { return rig_; }
    /// Footfall shakes fired since Init.
    int footfalls() const { return footfalls_; }
    /// Units the bite has hurt since Init.
    int bites() const { return bites_; }

private:
    Routine CoAction();
    void FixedUpdateFoot();
    void FixedUpdateAttack();
    void FixedUpdateCharge();
    void OnHeadCollision(const zk::Collision& collision);
    void SetFootGoal(TwoBoneIk* ik, const zk::Vector3& offset);
    zk::Vector3 ToPlayer() const;  // horizontal, from the own hips to the player's

    RigBinding rig_;
    int alive_ = -1, dead_ = -1;
    int footfalls_ = 0;
    int bites_ = 0;
};

}  // namespace zarvik
