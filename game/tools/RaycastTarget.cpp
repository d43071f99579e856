/*
 * Casts the main camera's pointer ray into the physics world and searches for a marker from the
 * hit object upward.
 */
#include "game/tools/RaycastTarget.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/tools/CameraUtil.h"

namespace zarvik {

ZK_COMPONENT_IMPL(RaycastTarget)

RaycastTarget* RaycastTarget::GetRayHitTarget(float maxDistance) {
    const zk::Camera* camera = zk::Camera::main();
    if (!camera) return nullptr;
    const zk::Ray ray = CameraUtil::GetRay(*camera);
    zk::RaycastHit hit;
    // One hit is asked for, so an unmarked collider in front hides a marked object behind it.
    if (!zk::Physics::Raycast(ray.origin, ray.direction, hit, maxDistance) || !hit.collider)
        return nullptr;
    return hit.collider->gameObject().GetComponentInParent<RaycastTarget>();
}

}  // namespace zarvik
