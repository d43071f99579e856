#pragma once
// A tap launcher: a tap fires a copy of the ball from this object at the
// tapped point, on the ballistic arc the aim solver finds for
// initialVelocity (faster when that cannot reach). Stand-alone.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class PlayerShootPos : public zk::Component {
    ZK_COMPONENT(PlayerShootPos, zk::Component)
public:
    zk::Ref<zk::GameObject> ballPrefab;
    float initialVelocity = 20;  // m/s
    zk::Vector3 dir;             // the last launch direction

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("ballPrefab", ballPrefab);
        v("initialVelocity", initialVelocity);
    }

    void Update() override;
    /// Fires at `point` (world); the ball, or null without a prefab.
    zk::GameObject* ShootAt(const zk::Vector3& point);
};

}  // namespace zarvik
