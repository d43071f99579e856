#pragma once
// A rope that a sword cuts: the first sword contact that names one of its
// elements tears the rope there, and the rope tears only once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Collider;
class Rope;
}  // namespace zk

namespace zarvik {

class ZarvikRope : public zk::Component {
    ZK_COMPONENT(ZarvikRope, zk::Component)
public:
    zk::Ref<zk::Rope> rope;
    bool cut = false;  // kept for the scene files; never read

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("rope", rope);
        v("cut", cut);
    }

    /// A particle of this rope touched `collider` (the level's rope hook).
    void OnObiCollisionEnter(zk::Collider& collider, int particleIndex);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace zarvik
