#pragma once
// Shows where the finger picks: on each touch that lands on an object
// marked with a RaycastTarget, `marker` moves to the hit point (lying on the
// hit surface) and shows; a touch anywhere else leaves it where it is.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zarvik {

class RaycastTarget;

class PickMarker : public zk::Component {
    ZK_COMPONENT(PickMarker, zk::Component)
public:
    zk::Ref<zk::Transform> marker;
    float lift = 0.02f;  // m off the surface, so it does not flicker into it

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("marker", marker);
        v("lift", lift);
    }

    void Update() override;
    /// The pick of the pointer now: true with the target and the marker
    /// placed, false when the ray hits no marked object.
    bool Pick();
    RaycastTarget* picked() const { return picked_.get(); }

private:
    zk::Ref<RaycastTarget> picked_;
};

}  // namespace zarvik
