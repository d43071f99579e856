/*
 * Turns a pointer press into a launched ball: Update finds the physics hit under the pointer, and
 * ShootAt spawns a ball at this object and gives it the solved velocity.
 */
#include "game/tools/PlayerShootPos.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/input/InputManager.h"
#include "game/tools/AimShoot.h"
#include "game/tools/PlayerHand.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PlayerShootPos)

using zk::Vector3;

void PlayerShootPos::Update() {
    if (!Registries::input || !Registries::input->justDown) return;
    zk::Ray ray;
    zk::RaycastHit hit;
    if (PlayerHand::PointerRay(ray) && zk::Physics::Raycast(ray.origin, ray.direction, hit))
        ShootAt(hit.point);
}

zk::GameObject* PlayerShootPos::ShootAt(const Vector3& point) {
    if (!ballPrefab || !world()) return nullptr;
    zk::GameObject* ball = world()->Instantiate(*ballPrefab, &transform());
    // The copy is a child of this object, so a zero offset puts it where the solved arc starts.
    ball->transform().SetLocalPosition(Vector3::zero());
    ball->SetActive(true);  // a template kept inactive in the scene gives an inactive copy
    Vector3 v = AimShoot::Solve(transform().position(), point, initialVelocity,
                                zk::Physics::gravity(), 0.03f);
    dir = v.normalized();
    // The solver may answer with a faster launch, so only a speed within 0.001 of initialVelocity
    // logs true.
    zk::Log::Editor(std::string("[PlayerShootPos] reached at the given speed: ") +
                    (std::fabs(v.magnitude() - initialVelocity) < 1e-3f ? "true" : "false"));
    // A ball without a Rigidbody is still returned, just not launched.
    if (auto* body = ball->GetComponent<zk::Rigidbody>()) body->SetVelocity(v);
    return ball;
}

}  // namespace zarvik
