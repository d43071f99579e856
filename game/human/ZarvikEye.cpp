/*
 * Runs a one-body eye from the physics step. FixedUpdate first advances a two-state blink that
 * writes the scale of `scaleRoot`, then adds the controller's torque to turn `body` toward the
 * target. Killing the eye freezes the blink at its current scale, while the aiming goes on.
 */
#include "game/human/ZarvikEye.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/human/PidRot.h"
#include "game/human/ZarvikHuman.h"

namespace zarvik {

using zk::Vector3;
using Motion = zk::ConfigurableJointMotion;

void ZarvikEye::Init(zk::Rigidbody* connectedBody) {
    if (!joint) return;
    joint->SetConnectedBody(connectedBody);
    joint->SetXMotion(Motion::Locked);
    joint->SetYMotion(Motion::Locked);
    joint->SetZMotion(Motion::Locked);
    joint->SetAngularXMotion(Motion::Limited);
    joint->SetAngularYMotion(Motion::Limited);
    joint->SetAngularZMotion(Motion::Limited);
}

void ZarvikEye::UpdateBlink(float dt) {
    if (killed_) return;
    if (blinkState_.state() == BlinkState::Open) {
        if (blinkState_.hasChanged) {
            blinkState_.hasChanged = false;
            // The wait is redrawn in whole seconds at each opening, so a value given through
            // SetOpenDuration lasts only until the next one.
            openDuration_ = static_cast<float>(zk::Random::Range(1, 3));
        }
        blinkState_.time += dt;
        if (scaleRoot) scaleRoot->SetLocalScale({1, 1, 1});
        if (blinkState_.time > openDuration_) blinkState_.Set(BlinkState::Close);
    }
    // Not an else: when the wait above runs out, the shut phase starts within the same step.
    if (blinkState_.state() == BlinkState::Close) {
        blinkState_.hasChanged = false;
        blinkState_.time += dt;
        const float t = blinkState_.time;
        if (t < 0.1f) {
            if (scaleRoot) scaleRoot->SetLocalScale({1, 0, 1});
        } else if (t < 0.2f) {
            const float u = std::clamp((t - 0.1f) / 0.1f, 0.0f, 1.0f);
            // Cubic ease-out, quick at first and slow at the end: t = 0.15 gives u = 0.5 and k = 1
            // - 0.125 = 0.875.
            const float k = 1 - (1 - u) * (1 - u) * (1 - u);
            if (scaleRoot) scaleRoot->SetLocalScale({1, k, 1});
        } else {
            if (scaleRoot) scaleRoot->SetLocalScale({1, 1, 1});
            blinkState_.Set(BlinkState::Open);
        }
    }
}

void ZarvikEye::FixedUpdate() {
    const float dt = zk::Time::fixedDeltaTime();
    UpdateBlink(dt);
    if (target_ && body && pidRot) {
        const zk::Quaternion goal =
            zk::Quaternion::LookRotation(target_->position() - body->position());
        body->AddTorque(pidRot->ManualUpdate(transform().rotation(), goal, dt, 1));
    }
}

ZK_COMPONENT_IMPL(ZarvikEye)

}  // namespace zarvik
