#pragma once
// Pairs of colliders that must not touch while this component is enabled:
// every collider of `colliders1` against every one of `colliders2` (the
// human's own limbs against each other). Disabling restores the contacts.
#include <vector>

#include "engine/core/Component.h"

namespace zk {
class Collider;
}

namespace zarvik {

class IgnoreCollision : public zk::Component {
    ZK_COMPONENT(IgnoreCollision, zk::Component)
public:
    std::vector<zk::Ref<zk::Collider>> colliders1;
    std::vector<zk::Ref<zk::Collider>> colliders2;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("colliders1", colliders1);
        v("colliders2", colliders2);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool ignore);
};

}  // namespace zarvik
