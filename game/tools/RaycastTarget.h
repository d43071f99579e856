#pragma once
// Marks an object (and its children's colliders) as pickable with the
// pointer: GetRayHitTarget answers which marker the pointer is on.
#include "engine/core/Component.h"

namespace zarvik {

class RaycastTarget : public zk::Component {
    ZK_COMPONENT(RaycastTarget, zk::Component)
public:
    /// The marker on, or nearest above, the object of the first collider
    /// the main camera's pointer ray hits; null when it hits nothing.
    static RaycastTarget* GetRayHitTarget(float maxDistance = 1000);
};

}  // namespace zarvik
