#pragma once
// The launch velocity that lands a projectile on a point under gravity, in
// closed form. For a speed that reaches the point, the flatter of the two
// ballistic arcs (the quicker flight, which a dodging target has least time
// to leave); for one that falls short, the lowest speed that reaches it, with
// a small margin, on its 45-degree-like optimal arc. Drag is not modelled.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class AimShoot : public zk::Component {
    ZK_COMPONENT(AimShoot, zk::Component)
public:
    /// m/s^2; its direction is "down".
    zk::Vector3 gravity{0, -9.81f, 0};
    /// Speed added, as a fraction, when the given speed cannot reach.
    float reachMargin = 0.03f;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("gravity", gravity);
        v("reachMargin", reachMargin);
    }

    /// From this object's world position to `to`, launched at `initVelocity`
    /// m/s when that reaches, faster when not. Zero for a target at the
    /// launch point.
    zk::Vector3 CalcVelocity(const zk::Vector3& to, float initVelocity) const;

    /// The same from any start point.
    static zk::Vector3 Solve(const zk::Vector3& from, const zk::Vector3& to, float speed,
                             const zk::Vector3& gravity, float reachMargin);
};

}  // namespace zarvik
