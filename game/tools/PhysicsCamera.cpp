/*
 * Steers a rigid body so that its camera frames a set of spheres. Each fixed step recomputes the
 * goal from the rig's current pose, lets the position controller turn the distance into an
 * acceleration, and copies the rig's pose to the camera. UpdateGoalV1 and UpdateGoalV2 both write
 * goalPos_, and FixedUpdate calls the first, so a goal set by the second lasts only until the next
 * step.
 */
#include "game/tools/PhysicsCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PhysicsCamera)

using zk::Vector3;

namespace {

// Keeps NaN and infinity, for example from a division by a zero slope, out of the goal and the
// body.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Horizontal and vertical slopes of the view.
void Slopes(const zk::Camera& camera, float k[2]) {
    // The field of view is the full vertical angle, so half of it gives the view's half height per
    // metre of depth. At 90 degrees and aspect 2 the slopes are 2 and 1.
    const float t = std::tan(camera.fieldOfView * 0.5f * zk::Mathf::Deg2Rad);
    k[0] = t * camera.aspect();
    k[1] = t;
}

}  // namespace

zk::Camera* PhysicsCamera::camera() const {
    return camera_.get();
}

void PhysicsCamera::SetCamera(zk::Camera* c) {
    camera_ = c;
    // The camera jumps to the rig at once rather than waiting for the next fixed step.
    if (c) c->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

void PhysicsCamera::OnEnable() {
    // A camera assigned earlier is kept; the main camera is only the fallback.
    if (!camera_) camera_ = zk::Camera::main();
    ResetError();
    SetCamera(camera_.get());
    goalPos_ = transform().position();
}

// Stops the body and clears both controllers together, so no old motion or accumulated error
// carries over.
void PhysicsCamera::ResetError() {
    if (rigidbody) {
        rigidbody->SetVelocity({});
        rigidbody->SetAngularVelocity({});
    }
    if (pidPos) pidPos->ResetError();
    if (pidRot) pidRot->ResetError();
}

void PhysicsCamera::UpdateGoalV1() {
    const zk::Transform& rig = transform();
    goalPos_ = rig.position();  // held unless a target says otherwise
    if (!camera_) return;
    float k[2];
    Slopes(*camera_, k);
    // The extremes let the first point replace both bounds.
    float lo[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    float hi[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    int points = 0;
    for (const PhysicsCameraTarget& target : targets) {
        if (!target.transform || !std::isfinite(target.radius)) continue;
        const Vector3 c = target.transform->position();
        // Six points along the world axes stand in for each sphere.
        const Vector3 offsets[6] = {{target.radius, 0, 0}, {-target.radius, 0, 0},
                                    {0, target.radius, 0}, {0, -target.radius, 0},
                                    {0, 0, target.radius}, {0, 0, -target.radius}};
        for (const Vector3& o : offsets) {
            const Vector3 p = rig.InverseTransformPoint(c + o);
            const float xy[2] = {p.x, p.y};
            for (int a = 0; a < 2; ++a) {
                // A point (x, z) is in view from (cx, cz) when |x - cx| <= k * (z - cz). That
                // splits into cx - k * cz >= x - k * z and cx + k * cz <= x + k * z, so the
                // largest left bound and the smallest right bound cover every point.
                lo[a] = std::max(lo[a], xy[a] - k[a] * p.z);
                hi[a] = std::min(hi[a], xy[a] + k[a] * p.z);
            }
            ++points;
        }
    }
    if (points == 0) return;
    float z[2], c[2];
    for (int a = 0; a < 2; ++a) {
        // Solves both bounds as equalities. With k = 1 and points at x = -2 and 2, depth 10, lo is
        // -8 and hi is 8, giving z = 8 and c = 0: two metres away, where the half width is 2.
        z[a] = (hi[a] - lo[a]) / (2 * k[a]);
        c[a] = hi[a] - k[a] * z[a];
    }
    // Each axis asks for its own depth; the smaller one is further back and fits both.
    const Vector3 goal = rig.TransformPoint({c[0], c[1], std::min(z[0], z[1])});
    if (Finite(goal)) goalPos_ = goal;
}

void PhysicsCamera::UpdateGoalV2() {
    const zk::Transform& rig = transform();
    goalPos_ = rig.position();
    goalRot_ = zk::Quaternion::LookRotation(forward_, upwards);
    if (!camera_ || !rigidbody) return;
    float k[2];
    Slopes(*camera_, k);
    const zk::Quaternion bodyRot = rigidbody->rotation();
    const Vector3 bodyPos = rigidbody->position();
    // Works in the frame of the body's pose, and the result is taken back to world space with the
    // same pose.
    const zk::Quaternion toLocal = zk::Quaternion::Inverse(bodyRot);
    float best[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    float least[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float c[2] = {}, d[2] = {}, e[2] = {}, f[2] = {};
    int points = 0;
    for (const PhysicsCameraTarget& target : targets) {
        if (!target.transform) continue;
        const Vector3 centre = toLocal * (target.transform->position() - bodyPos);
        const Vector3 pts[4] = {
            centre + Vector3{target.radius, 0, 0}, centre - Vector3{target.radius, 0, 0},
            centre + Vector3{0, target.radius, 0}, centre - Vector3{0, target.radius, 0}};
        for (const Vector3& p : pts) {
            const float xy[2] = {p.x, p.y};
            for (int a = 0; a < 2; ++a) {
                if (xy[a] + k[a] * p.z > best[a]) {
                    best[a] = xy[a] + k[a] * p.z;
                    c[a] = xy[a];
                    d[a] = p.z;
                }
                if (xy[a] - k[a] * p.z < least[a]) {
                    least[a] = xy[a] - k[a] * p.z;
                    e[a] = xy[a];
                    f[a] = p.z;
                }
            }
            ++points;
        }
    }
    if (points == 0) return;
    // Margins are fractions of the full screen while slopes span half of it, hence the factor 2: a
    // right margin of 0.1 moves that edge to 0.8 k, and a left one of 0.1 to -0.8 k.
    const float kR[2] = {k[0] * (1 - 2 * marginRight), k[1] * (1 - 2 * marginTop)};
    const float kL[2] = {k[0] * (2 * marginLeft - 1), k[1] * (2 * marginBottom - 1)};
    float z[2], x[2];
    for (int a = 0; a < 2; ++a) {
        z[a] = (e[a] - f[a] * kL[a] - (c[a] - d[a] * kR[a])) / (kR[a] - kL[a]);
        x[a] = c[a] - d[a] * kR[a] + kR[a] * z[a];
    }
    const Vector3 goal = bodyPos + bodyRot * Vector3{x[0], x[1], std::min(z[0], z[1])};
    if (Finite(goal)) goalPos_ = goal;
}

void PhysicsCamera::FixedUpdate() {
    UpdateGoalV1();
    if (rigidbody && pidPos) {
        const Vector3 a =
            pidPos->ManualUpdate(rigidbody->position(), goalPos_, zk::Time::fixedDeltaTime());
        // Applied as an acceleration and only when finite, since one NaN would spoil the body's
        // state for good.
        if (Finite(a)) rigidbody->AddForce(a, zk::ForceMode::Acceleration);
    }
    // Runs even without a body or controller, so the camera still follows a rig moved by other
    // means.
    if (camera_)
        camera_->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

}  // namespace zarvik
