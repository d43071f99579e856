#pragma once
// The one-finger input: the press and release that fall on no UI control,
// as one-frame flags (justDown, justUp), the held state and pointer
// positions in screen pixels (origin bottom-left). The UI event system asks
// it last: it answers every pointer position with a hit ranked behind every
// UI element, so presses on buttons and windows never reach it.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace zk {
class Camera;
}

namespace zarvik {

class InputManager : public zk::BaseRaycaster,
                     public zk::IPointerDownHandler,
                     public zk::IPointerUpHandler {
    ZK_COMPONENT(InputManager, zk::BaseRaycaster)
public:
    bool justDown = false;
    bool down = false;
    bool justUp = false;
    zk::Vector3 downPosition{};
    zk::Vector3 position{};
    zk::Vector3 prevPosition{};
    zk::Vector3 upPosition{};
    zk::Vector3 deltaXY{};            // pixels between the last two readings while held
    zk::Vector3 normalizedDeltaXY{};  // deltaXY over the shorter screen side

    void Initialize();
    /// Once per frame, by Main after its state handling.
    void UpdateEvent();

    /// One hit on this object wherever the pointer is, behind every UI element.
    void Raycast(const zk::PointerEventData& eventData,
                 std::vector<zk::RaycastResult>& results) override;
    void OnPointerDown(zk::PointerEventData& eventData) override;
    void OnPointerUp(zk::PointerEventData& eventData) override;
    /// The same, for a pointer at `screenPosition` (pixels).
    void PointerDown(const zk::Vector3& screenPosition);
    void PointerUp(const zk::Vector3& screenPosition);

    zk::Camera* eventCamera() const;
    void SetEventCamera(zk::Camera* camera);

    void LateUpdate() override;

private:
    zk::Ref<zk::Camera> camera_;
};

}  // namespace zarvik
