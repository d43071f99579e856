/*
 * Links a component to its owner and the owner's world, and passes a change of the enabled flag on
 * to that world as activation or deactivation.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace zk {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
World* Component::world() const {
    return owner_ ? owner_->world() : nullptr;
}

const ComponentType& Component::StaticType() {
    static ComponentType t{"Component", nullptr, 0, {}};
    return t;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* w = world();
    // Without a world or under an inactive object, only the flag changes.
    if (!w || !owner_->activeInHierarchy()) return;
    if (enabled)
        w->ActivateComponent(*this);
    else
        w->DeactivateComponent(*this);
}

}  // namespace zk
