/*
 * Computes a force from a position error, carrying the last error and its integral from call to
 * call.
 */
#include "game/human/PidPos.h"

#include "engine/core/GameObject.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PidPos)

zk::Vector3 PidPos::ManualUpdate(const zk::Vector3& from, const zk::Vector3& to, float deltaTime) {
    zk::Vector3 e = to - from;
    zk::Vector3 out = e * settings.kp + errorSum * settings.ki;
    // Trapezoid rule; the new area counts from the next update on, as the output is already
    // formed.
    errorSum += (e + prevError) * (0.5f * deltaTime);
    // The first update has no earlier error, so a derivative would give a false kick.
    if (deltaTime > 0 && started) out += (e - prevError) * (settings.kd / deltaTime);
    prevError = e;
    started = true;
    force = out;
    return out;
}

void PidPos::ResetError() {
    prevError = {};
    errorSum = {};
    started = false;
}

}  // namespace zarvik
