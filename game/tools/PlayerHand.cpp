/*
 * Lets the pointer pull rigid bodies about as if on a spring. Update() follows the pointer: a
 * press picks the body, holding moves the goal point, and letting go drops the body. FixedUpdate()
 * applies the force and draws the line, reading the targetRig, grabPos_ and toPos that Update()
 * left behind.
 */
#include "game/tools/PlayerHand.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/human/PidPos.h"
#include "game/input/InputManager.h"
#include "game/tools/PlayerHandTarget.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PlayerHand)

using zk::Vector3;

// On false the ray is left unset, so callers must test the result before using it.
bool PlayerHand::PointerRay(zk::Ray& ray) {
    if (!Registries::input || !Registries::camera || !Registries::camera->mainCamera) return false;
    ray = Registries::camera->mainCamera->ScreenPointToRay(Registries::input->position);
    return true;
}

void PlayerHand::Start() {
    line_ = gameObject().GetComponent<zk::LineRenderer>();
    // The controller is added here, so none needs to be placed on the object beforehand.
    pidPos = gameObject().AddComponent<PidPos>();
    pidPos->settings = pidSettings;
}

void PlayerHand::Grab(const zk::Ray& ray) {
    zk::Log::Editor("[PlayerHand.Update] JustPointerDown");
    zk::RaycastHit hit;
    if (!zk::Physics::Raycast(ray.origin, ray.direction, hit)) return;
    if (hit.collider) zk::Log::Editor(hit.collider->gameObject().name());
    targetRig = hit.rigidbody;
    // With useHandTarget on, only bodies whose own object carries a PlayerHandTarget can be
    // grabbed.
    if (useHandTarget && targetRig && !targetRig->gameObject().GetComponent<PlayerHandTarget>())
        targetRig = nullptr;
    // Kept in the body's local space, so the point stays on the same spot as the body moves and
    // turns.
    if (targetRig) grabPos_ = targetRig->transform().InverseTransformPoint(hit.point);
}

void PlayerHand::Drag(const zk::Ray& ray) {
    const float dz = ray.direction.z;
    // A ray parallel to the plane z = 0 never meets it, and the division below would fail.
    if (std::fabs(dz) < 8 * std::numeric_limits<float>::denorm_min()) {
        toPos = ray.origin;
        return;
    }
    // Meets the plane z = 0: from z = -10 with a z direction of 0.5 the distance is 20.
    toPos = ray.GetPoint(-ray.origin.z / dz);
}

void PlayerHand::Release() {
    targetRig = nullptr;
}

void PlayerHand::Update() {
    if (!Registries::input) return;
    zk::Ray ray;
    if (Registries::input->justDown && PointerRay(ray)) Grab(ray);
    // Runs after Grab, so a new grab gets its goal point in the same frame while the pointer is
    // held.
    if (Registries::input->down && PointerRay(ray)) Drag(ray);
    if (Registries::input->justUp) Release();
}

void PlayerHand::FixedUpdate() {
    if (!targetRig) {
        // Zero points clear the line left from the last drag.
        if (line_) line_->SetPositionCount(0);
        return;
    }
    zk::Rigidbody* body = targetRig.get();
    const Vector3 from =
        useGrabPos ? body->transform().TransformPoint(grabPos_) : body->transform().position();
    if (pidPos) {
        Vector3 force = pidPos->ManualUpdate(from, toPos, zk::Time::fixedDeltaTime());
        // Pulling at a point away from the centre of mass also turns the body.
        body->AddForceAtPosition(force, from);
    }
    if (line_) {
        line_->SetPositionCount(2);
        line_->SetPosition(0, from);
        line_->SetPosition(1, toPos);
    }
}

}  // namespace zarvik
