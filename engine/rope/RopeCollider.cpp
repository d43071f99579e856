/*
 * Adds the component to the rope system when enabled and removes it when disabled.
 */
#include "engine/rope/RopeCollider.h"

#include "engine/core/World.h"
#include "engine/rope/RopeSystem.h"

namespace zk {

ZK_COMPONENT_IMPL(RopeCollider)

void RopeCollider::OnEnable() {
    if (RopeSystem* s = RopeSystem::Of(world())) s->Add(*this);
}
void RopeCollider::OnDisable() {
    // Without a world or a rope system there is nothing to leave.
    if (RopeSystem* s = world() ? world()->GetSystem<RopeSystem>() : nullptr) s->Remove(*this);
}

}  // namespace zk
