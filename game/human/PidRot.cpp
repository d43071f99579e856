#include "game/human/PidRot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PidRot)

using zk::Quaternion;
using zk::Vector3;

Vector3 PidRot::GetError(const Quaternion& from, const Quaternion& to) const {
    Quaternion q = to * Quaternion::Inverse(from);
    switch (type_) {
        case Type::AngleAxis: {
            float angle;
            Vector3 axis;
            q.ToAngleAxis(angle, axis);
            if (angle > 180) angle -= 360;
            return axis * (angle * 0.017453292f);
        }
        case Type::Quaternion: {
            Vector3 v{q.x, q.y, q.z};
            return q.w < 0 ? -v : v;
        }
        case Type::Log: {
            Vector3 v{q.x, q.y, q.z};
            float len2 = v.sqrMagnitude();
            if (len2 == 0) return {};
            float theta = 2 * std::acos(zk::Mathf::Clamp(q.w, -1.0f, 1.0f));
            if (theta >= zk::Mathf::PI) theta -= 2 * zk::Mathf::PI;
            return v * (theta / std::sqrt(len2));
        }
    }
    return {};
}

void PidRot::SetBody(zk::Rigidbody* body) {
    body_ = body;
    bodyChosen_ = true;
}

zk::Rigidbody* PidRot::DrivenBody() {
    if (!bodyChosen_) {
        body_ = gameObject().GetComponent<zk::Rigidbody>();
        bodyChosen_ = true;
    }
    return body_.get();
}

Vector3 PidRot::ManualUpdate(const Quaternion& from, const Quaternion& to, float deltaTime,
                             float updateRatio) {
    Vector3 e = GetError(from, to) * updateRatio;
    Vector3 proportional = e * settings.kp;
    Vector3 integral = errorSum * settings.ki;
    Vector3 out = proportional + integral;
    errorSum += (e + prevError) * (0.5f * deltaTime);
    bool derivative = deltaTime > 0 && started;
    if (derivative) out += (e - prevError) * (settings.kd / deltaTime);
    prevError = e;
    started = true;
    torque = out;

    // The stiff terms go to the solver when 'from' is the driven body's own
    // rotation (it is then the error of that body).
    zk::Rigidbody* body = DrivenBody();
    if (!body || !body->isActiveAndEnabled() || body->isKinematic()) return out;
    if (settings.kp == 0 && settings.kd == 0) return out;
    if (type_ != Type::AngleAxis && type_ != Type::Quaternion && type_ != Type::Log) return out;
    Quaternion current = body->rotation();
    if (std::fabs(Quaternion::Dot(current, from)) < 1 - 1e-6f) return out;
    // The quaternion error is sin(angle/2): its stiffness about the goal is
    // half the gain, and it rises as the chord 2 sin(angle/2) does.
    bool chord = type_ == Type::Quaternion;
    float scale = (chord ? 0.5f : 1.0f) * updateRatio;
    zk::physics::DriveDesc drive;
    drive.spring = std::fmax(0.0f, settings.kp * scale);
    drive.damper = derivative ? std::fmax(0.0f, settings.kd * scale) : 0.0f;
    if (drive.spring == 0 && drive.damper == 0) return out;
    // Explicit estimate of what the drive applies this step: the spring on
    // the current error and the damper on the body's spin. The remainder of
    // the returned torque (integral, goal motion) stays explicit.
    Vector3 implicitEstimate =
        proportional * (drive.spring > 0 ? 1.0f : 0.0f) - body->angularVelocity() * drive.damper;
    body->DriveRotation(to, drive,
                        chord ? zk::physics::DriveError::Chord : zk::physics::DriveError::Angle,
                        implicitEstimate);
    return out;
}

void PidRot::ResetError() {
    prevError = {};
    errorSum = {};
    started = false;
}

}  // namespace zarvik
