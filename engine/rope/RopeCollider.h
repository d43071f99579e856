#pragma once
// Marks the colliders on its object as part of the ropes' collision world:
// rope particles collide with them and report the contacts.
#include "engine/core/Component.h"

namespace zk {

class RopeCollider : public Component {
    ZK_COMPONENT(RopeCollider, Component)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zk
