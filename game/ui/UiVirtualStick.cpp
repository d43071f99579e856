/*
 * Turns the pointer's position into a stick value once per frame. Update reads the press state
 * from the input manager, moves the visible stick to the press point, and passes the pointer's
 * place relative to it to ApplyOffset, which sets the knob and both output vectors.
 */
#include "game/ui/UiVirtualStick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/input/InputManager.h"

namespace zarvik {

namespace {
// Shorter offsets count as no direction, which avoids dividing by zero.
constexpr float kMinLength = 0.00001f;

zk::Vector3 ToLocal(const zk::RectTransform& rect, const zk::Vector3& screen) {
    if (Registries::camera)
        return Registries::camera->ScreenPointToCanvasOverlayLocalPosition(rect, screen);
    zk::Vector3 local = rect.transform().InverseTransformPoint({screen.x, screen.y, 0});
    return {local.x, local.y, 0};
}
}  // namespace

void UiVirtualStick::Update() {
    if (!root || !root->gameObject().activeInHierarchy()) return;
    InputManager* input = Registries::input;
    if (!input || !uiRoot) return;
    zk::Vector3 pointer = zk::Input::mousePosition();
    // Placing comes before measuring, so a new press isn't measured from the previous press point.
    if (input->justDown) {
        uiRoot->gameObject().SetActive(true);
        uiRoot->SetLocalPosition(ToLocal(*root, pointer));
        xy = zk::Vector3::zero();
        xz = zk::Vector3::zero();
    }
    if (input->down) ApplyOffset(ToLocal(*uiRoot, pointer));
    if (input->justUp) {
        uiRoot->gameObject().SetActive(false);
        if (fg) fg->SetLocalPosition(zk::Vector3::zero());
        xy = zk::Vector3::zero();
        xz = zk::Vector3::zero();
    }
}

// With maxLen 64, a finger at (96, 0) puts the knob at 64 and gives xy (1, 0, 0).
void UiVirtualStick::ApplyOffset(const zk::Vector3& local) {
    zk::Vector3 v{local.x, local.y, 0};
    float d = v.magnitude();
    float r = std::min(d, maxLen);
    zk::Vector3 u = d > kMinLength ? v / d : zk::Vector3::zero();
    if (fg) fg->SetLocalPosition(u * r);
    float k = maxLen > 0 ? r / maxLen : 0.0f;
    xy = {u.x * k, u.y * k, 0};
    xz = {u.x * k, 0, u.y * k};
}

ZK_COMPONENT_IMPL(UiVirtualStick)

}  // namespace zarvik
