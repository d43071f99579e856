#pragma once
// A clickable spot of the local SDKs' overlays: runs its action when the UI
// event system reports a click on its object. Made by code only, so it has no
// serialised fields.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace zarvik {

class ClickAction : public zk::Component, public zk::IPointerClickHandler {
    ZK_COMPONENT(ClickAction, zk::Component)
public:
    std::function<void()> onClick;
    void OnPointerClick(zk::PointerEventData&) override {
        if (onClick) onClick();
    }
};

}  // namespace zarvik
