/*
 * Keeps the state of one pointer for the game to read: where it is, whether it is down, and
 * whether it went down or up in this frame. Press and release arrive as pointer events, and
 * Raycast offers this object as a target for them. UpdateEvent samples the position and works out
 * the movement; LateUpdate ends the one-frame flags, so readers must look at them before it runs.
 */
#include "game/input/InputManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace zarvik {

void InputManager::Initialize() {
    justDown = false;
    down = false;
    justUp = false;
    camera_ = zk::Camera::main();
}

zk::Camera* InputManager::eventCamera() const {
    return camera_.get();
}

void InputManager::SetEventCamera(zk::Camera* camera) {
    camera_ = camera;
}

void InputManager::UpdateEvent() {
    if (down) {
        zk::Vector3 delta = position - prevPosition;
        deltaXY = {delta.x, delta.y, 0};
        // Dividing by the shorter side makes drags comparable between screens: on 1080 x 1920, 54
        // pixels give 0.05. The floor of 1 avoids a division by zero.
        float side =
            static_cast<float>(std::max(1, std::min(zk::Screen::width(), zk::Screen::height())));
        normalizedDeltaXY = {delta.x / side, delta.y / side, 0};
    } else {
        deltaXY = zk::Vector3::zero();
        normalizedDeltaXY = zk::Vector3::zero();
    }
    // The movement is worked out before the new sample is taken, so it covers the step between the
    // two samples before this one.
    prevPosition = position;
    position = zk::Input::mousePosition();
}

void InputManager::Raycast(const zk::PointerEventData& eventData,
                           std::vector<zk::RaycastResult>& results) {
    zk::RaycastResult hit;
    hit.gameObject = &gameObject();
    hit.module = this;
    hit.sortOrderPriority = sortOrderPriority();
    // The hit is added without testing any geometry. The largest distance puts it behind nearer
    // hits wherever results are compared by distance.
    hit.distance = std::numeric_limits<float>::max();
    hit.index = std::numeric_limits<float>::max();
    hit.depth = std::numeric_limits<int>::max();
    hit.worldPosition = zk::Vector3::zero();
    hit.worldNormal = zk::Vector3::up();
    hit.screenPosition = eventData.position;
    results.push_back(hit);
}

void InputManager::OnPointerDown(zk::PointerEventData& eventData) {
    PointerDown({eventData.position.x, eventData.position.y, 0});
}

void InputManager::OnPointerUp(zk::PointerEventData& eventData) {
    PointerUp({eventData.position.x, eventData.position.y, 0});
}

void InputManager::PointerDown(const zk::Vector3& screenPosition) {
    justDown = true;
    downPosition = screenPosition;
    position = screenPosition;
    // With all positions at the press point, the first movement is zero instead of a jump from
    // where the pointer was before.
    prevPosition = screenPosition;
    down = true;
}

void InputManager::PointerUp(const zk::Vector3& screenPosition) {
    justUp = true;
    upPosition = screenPosition;
    // Leaves justDown alone, so a press and release within one frame show both flags.
    down = false;
}

void InputManager::LateUpdate() {
    justDown = false;
    justUp = false;
}

ZK_COMPONENT_IMPL(InputManager)

}  // namespace zarvik
