#pragma once
// The gorilla: an enemy that squats in a knuckle stance until the player
// first touches the screen, then stands with an oil drum in its right hand,
// turns to the player and throws the drum at the player's head, again and
// again. The sword cuts its head and limbs; any hit kills it (the enemy
// owner kills on every hit). It never walks.
//
// Its posture comes only from the joints' world-space rotation controllers:
// every physics step zeroes every joint and then sets, for the current pose,
// each joint's target and gains (GorillaPose.h), so a joint the pose leaves
// out goes slack. Three machines: the behaviour (frame time, run from the
// component's own Update), the pose (physics step) and the head aim.
//
// Drums come from the pool ("ZarvikOilDrum"), re-armed; a thrown drum leaves
// the hand for the level's object (a body under a moving hand would be
// carried by it), and goes back to the pool a while after it bursts.
#include <array>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "engine/render/Material.h"
#include "game/app/StringState.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/GorillaPose.h"
#include "game/human/RigBinding.h"
#include "game/tools/RigTable.h"

namespace zk {
class SkinnedMeshRenderer;
class Transform;
}  // namespace zk

namespace zarvik {

class ZarvikLevel;
class SkinnedMeshWeight;
class TwoBoneIk;
class AimShoot;
class ZarvikOilDrum;
class IgnoreCollision;

class ZarvikGorilla : public ZarvikUnit {
    ZK_COMPONENT(ZarvikGorilla, ZarvikUnit)
public:
    static constexpr const char* kDefaultRig = "Characters/GorillaRig";

    zk::Asset<RigTable> rig;  // bones by role, regions and cuts; empty: kDefaultRig
    zk::Ref<ZarvikLevel> level;
    zk::Ref<SkinnedMeshWeight> weight;
    zk::Ref<zk::Transform> moveRoot;  // follows the hips; its rotation is the facing
    float footTime = 0;               // s
    zk::Ref<TwoBoneIk> leftLegIk, rightLegIk;
    zk::AnimationCurve footZ, footY;  // foot offsets over a step's phase in [0, 1]
    zk::Ref<AimShoot> aimShoot;       // at the held drum's centre
    zk::Vector3 targetPos;            // world point of the current throw
    zk::Ref<zk::SkinnedMeshRenderer> renderer;
    zk::Asset<zk::Material> defaultMaterial, damageMaterial;
    StringState action{{"Idle", "Stand", "Throw"}};
    StringState pose{{"Idle", "Stand", "Throw"}};
    StringState look{{"Target"}};
    zk::Ref<ZarvikOilDrum> oilDrum;    // held; null when none
    zk::Ref<ZarvikOilDrum> throwDrum;  // the last thrown
    std::vector<zk::Ref<IgnoreCollision>> ignoreCollisions;

    /// Seconds a burst drum lies in pieces before it returns to the pool.
    static constexpr float kDrumReturnAfter = 3.0f;
    /// Where the held drum sits in the hand (m, hand frame) and how it is turned.
    static constexpr float kDrumInHand[3] = {0.28f, 0.16f, 0.227f};
    static constexpr float kDrumInHandEuler[3] = {-167, 72, 52};

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("rig", rig);
        v("weight", weight);
        v("moveRoot", moveRoot);
        v("leftLegIk", leftLegIk);
        v("rightLegIk", rightLegIk);
        v("footZ", footZ);
        v("footY", footY);
        v("aimShoot", aimShoot);
        v("defaultMaterial", defaultMaterial);
        v("damageMaterial", damageMaterial);
    }

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void Damage(const ZarvikAttackData& attackData) override;
    void Move(const zk::Vector3&) override {}
    void Stop() override {}
    void SetKilled() override;
    void ManualFixedUpdate() override;
    void Update() override;

    RagdollJoint* joint(GorillaRole role) const;
    /// Drums taken into the hand so far.
    int drumsTaken() const { return drumsTaken_; }
    /// Drums thrown and not yet back in the pool.
    const std::vector<zk::Ref<ZarvikOilDrum>>& thrownDrums() const { return thrown_; }

private:
    void ResetJoint();
    void Idle();
    void Stand();
    void Throw();
    void FootIk();
    void Look();
    void Action();
    void SetOilDrum();
    /// Lets a held drum go: into the level, flying (rad/s spin), its colliders on.
    void Release(ZarvikOilDrum& drum, const zk::Vector3& velocity, const zk::Vector3& spin);
    void ReturnDrums();
    zk::Vector3 PlayerHead() const;
    zk::Vector3 PlayerHips() const;

    RigBinding rig_;
    std::vector<zk::Ref<ZarvikOilDrum>> thrown_;
    std::vector<float> thrownBurstTime_;
    int drumsTaken_ = 0;  // s since each thrown drum burst, -1 while intact
};

}  // namespace zarvik
