/*
 * Steers and pushes a rigid body on each physics step, through components looked up when the
 * object is enabled. Turning comes first and needs a target; thrust and lift follow with or
 * without one, unless useVelocity is set.
 */
#include "game/creatures/ZarvikMissile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikMissile)

void ZarvikMissile::OnEnable() {
    body_ = gameObject().GetComponent<zk::Rigidbody>();
    pidRot_ = gameObject().GetComponent<PidRot>();
    pidPos_ = gameObject().GetComponent<PidPos>();
}

void ZarvikMissile::FixedUpdate() {
    zk::Rigidbody* body = body_.get();
    if (!body || body->isKinematic()) return;
    if (target && pidRot_) {
        zk::Vector3 to = target->position() - body->position();
        // A target at the body's own position gives no direction to look along, so that step adds
        // no torque.
        if (to.sqrMagnitude() > 1e-10f) {
            zk::Quaternion want = zk::Quaternion::LookRotation(to, zk::Vector3::up());
            body->AddTorque(
                pidRot_->ManualUpdate(body->rotation(), want, zk::Time::fixedDeltaTime(), 1));
        }
    }
    if (useVelocity) return;
    body->AddForce(body->transform().forward() * force);
    // Lift equal to its weight, for any mass: an acceleration, not a force.
    body->AddForce(-zk::Physics::gravity(), zk::ForceMode::Acceleration);
}

}  // namespace zarvik
