#pragma once
// A component that reports pointer hits of its own to the UI event system,
// next to the canvases' graphics. Its results rank by sortOrderPriority;
// the default, the lowest int, puts them behind every UI element, which makes
// a raycaster that hits everywhere a fallback: it receives exactly the
// presses that fall on no raycast-target graphic.
#include <climits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace zk {

class BaseRaycaster : public Component {
    ZK_COMPONENT(BaseRaycaster, Component)

public:
    /// Appends the hits at eventData.position.
    virtual void Raycast(const PointerEventData& eventData,
                         std::vector<RaycastResult>& results) = 0;
    virtual int sortOrderPriority() const { return INT_MIN; }
};

}  // namespace zk
