/*
 * Each physics step computes a torque toward the goal and adds it to the body. Versions 1 and 2
 * measure from the object's local rotation with different controllers; version 3 multiplies the
 * goal's angle first. Other versions, including the default 0, do nothing.
 */
#include "game/human/PidController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PidController)

PidRot* PidController::EnsurePidRot() {
    if (!PidRot_) {
        // A controller made here has no gains of its own: it takes this
        // component's settings.
        PidRot* made = gameObject().AddComponent<PidRot>();
        // Copied once, so later changes to these settings do not reach the controller.
        made->settings = settings;
        PidRot_ = made;
    }
    return PidRot_.get();
}

void PidController::FixedUpdate() {
    float dt = zk::Time::fixedDeltaTime();
    zk::Vector3 t;
    switch (version) {
        case 1:
            t = EnsurePidRot()->ManualUpdate(transform().localRotation(), to, dt, 1);
            break;
        case 2:
            // Unlike the first controller, this one is not created on demand.
            if (!pidRotV2) return;
            t = pidRotV2->ManualUpdate(transform().localRotation(), to, dt, 1);
            break;
        case 3: {
            PidRot* c = EnsurePidRot();
            float angle;
            zk::Vector3 axis;
            to.ToAngleAxis(angle, axis);
            // A goal of 30 degrees with a rotationCount of 3 becomes 90 degrees; a count of 0 asks
            // for no turn.
            zk::Quaternion goal = zk::Quaternion::AngleAxis(angle * float(rotationCount), axis);
            t = c->ManualUpdate(quaternion_, goal, dt, 1);
            break;
        }
        default:
            return;
    }
    if (rigidbody) rigidbody->AddTorque(t, zk::ForceMode::Force);
}

}  // namespace zarvik
