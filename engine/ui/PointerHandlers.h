#pragma once
// Interfaces a component implements to receive pointer events from the UI
// event system, next to its Component base:
//   class Button : public zk::Component, public zk::IPointerDownHandler { ... };
// An event goes to the hit object or, when it has no component with that
// handler, to the nearest ancestor that has one; every active and enabled
// handler on that object gets it.
//   press    the pointer went down over the object
//   release  the pointer came up after pressing the object (wherever it is now)
//   click    press and release over the same object
#include "engine/ui/PointerEventData.h"

namespace zk {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace zk
