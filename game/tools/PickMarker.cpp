/*
 * When the pointer goes down, casts a ray from the main camera and, if it meets a marked object,
 * remembers that object and places the marker. Every failed check returns before any state
 * changes, so picked() keeps the last successful pick.
 */
#include "game/tools/PickMarker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/app/Registries.h"
#include "game/input/InputManager.h"
#include "game/tools/CameraUtil.h"
#include "game/tools/RaycastTarget.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PickMarker)

void PickMarker::Update() {
    if (Registries::input && Registries::input->justDown) Pick();
}

bool PickMarker::Pick() {
    const zk::Camera* camera = zk::Camera::main();
    if (!camera) return false;
    const zk::Ray ray = CameraUtil::GetRay(*camera);
    zk::RaycastHit hit;
    if (!zk::Physics::Raycast(ray.origin, ray.direction, hit, 1000) || !hit.collider) return false;
    // Searching upward lets one RaycastTarget on a parent cover the colliders of its children.
    RaycastTarget* target = hit.collider->gameObject().GetComponentInParent<RaycastTarget>();
    if (!target) return false;
    picked_ = target;
    if (marker) {
        // Turns the marker's +y onto the surface normal, so a flat marker lies along the surface.
        marker->SetPositionAndRotation(
            hit.point + hit.normal * lift,
            zk::Quaternion::FromToRotation(zk::Vector3::up(), hit.normal));
        marker->gameObject().SetActive(true);
    }
    return true;
}

}  // namespace zarvik
