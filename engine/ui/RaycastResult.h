#pragma once
// One hit of a pointer raycast. Results of every raycaster are ranked by
// sortOrderPriority (higher first: the canvas's sortingOrder for UI graphics,
// the lowest int for fallback raycasters), then depth (higher first: drawn
// later), then distance and index (lower first). The first one is what the
// pointer is over.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zk {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Component> module;  ///< the Canvas or raycaster component that reported it
    int sortOrderPriority = 0;
    int depth = 0;
    float distance = 0;
    float index = 0;
    Vector2 screenPosition{};
    Vector3 worldPosition{};
    Vector3 worldNormal{0, 0, -1};

    bool isValid() const { return gameObject != nullptr; }

    /// True when a ranks before b.
    static bool Before(const RaycastResult& a, const RaycastResult& b) {
        if (a.sortOrderPriority != b.sortOrderPriority)
            return a.sortOrderPriority > b.sortOrderPriority;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    }
};

}  // namespace zk
