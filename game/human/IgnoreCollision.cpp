/*
 * Enabling and disabling both run Apply, which passes one flag to the physics engine for each
 * cross pair of the two lists.
 */
#include "game/human/IgnoreCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace zarvik {

void IgnoreCollision::OnEnable() {
    Apply(true);
}

void IgnoreCollision::OnDisable() {
    Apply(false);
}

void IgnoreCollision::Apply(bool ignore) {
    // Empty references are skipped, as is a collider paired with itself. Keep the lists unchanged
    // while enabled, or OnDisable will miss pairs.
    for (auto& a : colliders1)
        for (auto& b : colliders2)
            if (a && b && a.get() != b.get())
                zk::Physics::IgnoreCollision(a.get(), b.get(), ignore);
}

ZK_COMPONENT_IMPL(IgnoreCollision)

}  // namespace zarvik
