#pragma once
// A training dummy: a swordsman body driven as an active ragdoll by an
// animated dummy skeleton (ActiveRagdollV2). The dummy skeleton walks a
// circle through the arena playing the walk clip, now and then stops for a
// swing; the body follows it bone by bone. A cut leaves the struck limb limp
// (its followers stop driving); death leaves the whole body limp.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

class ActiveRagdollV2;
class ActiveRagdollV2Joint;

class ZarvikDummy : public ZarvikUnit {
    ZK_COMPONENT(ZarvikDummy, ZarvikUnit)
public:
    zk::Ref<ActiveRagdollV2> ragdoll;
    float loopRadius = 2.2f;    // m, the circle the dummy skeleton walks
    float walkSpeed = 0.9f;     // m/s along it; the walk clip's steps cover this
    float swingEvery = 6;       // s of walking between swings; 0 never swings
    float swingSeconds = 1.0f;  // the swing clip's length
    float fadeSeconds = 0.2f;   // cross-fades between walking and swinging

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("ragdoll", ragdoll);
        v("loopRadius", loopRadius);
        v("walkSpeed", walkSpeed);
        v("swingEvery", swingEvery);
        v("swingSeconds", swingSeconds);
        v("fadeSeconds", fadeSeconds);
    }

    void Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) override;
    void Damage(const ZarvikAttackData& attackData) override;
    void SetKilled() override;
    void ManualFixedUpdate() override;
    zk::Vector3 HipsTargetForward() const override;

    /// Stops a follower driving its bone: no targets, no drives.
    static void MakeLimp(ActiveRagdollV2Joint& follower);
    bool IsLimp(const ActiveRagdollV2Joint& follower) const;
    bool swinging() const { return swinging_; }

private:
    void PlaceDummy();

    zk::Vector3 start_, right_, forward_;
    float angle_ = 0;      // rad walked round the circle
    float walkClock_ = 0;  // s since the last swing ended
    float swingClock_ = 0;
    bool swinging_ = false;
    bool initialized_ = false;
    std::vector<zk::Ref<ActiveRagdollV2Joint>> limp_;
};

}  // namespace zarvik
