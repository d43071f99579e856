/*
 * Bends a two-bone chain toward a target, with the hint choosing the side to which the middle
 * joint bends. Solve first works out where that joint belongs, then turns the upper bone toward
 * this point and the lower bone toward the target.
 */
#include "game/human/TwoBoneIk.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace zarvik {

using zk::Quaternion;
using zk::Vector3;

void TwoBoneIk::Update() {
    Solve();
}

void TwoBoneIk::Solve() {
    if (!bone1 || !bone2 || !boneEnd || !hint || !target) return;
    const Vector3 j = GetJointPosition();
    bone1->SetRotation(GetDeltaRotation(bone1->position(), bone2->position(), j) *
                       bone1->rotation());
    // The end bone's position is read only now, after the first turn, and `j` stands for the place
    // of the middle joint.
    bone2->SetRotation(GetDeltaRotation(j, boneEnd->position(), target->position()) *
                       bone2->rotation());
}

Vector3 TwoBoneIk::GetJointPosition() const {
    const Vector3 r = bone1->position();
    const Vector3 goal = target->position();
    const float d = Vector3::Distance(goal, r);
    const float a = Vector3::Distance(bone2->position(), r);
    const float b = Vector3::Distance(boneEnd->position(), bone2->position());
    if (d <= 0) return bone2->position();  // goal on the root: any knee will do
    const Vector3 u = (goal - r) / d;
    // The goal is too far or too near for a triangle (lengths 3 and 4: d >= 7 or d <= 1), so the
    // joint goes on the line to the goal.
    if (d >= a + b || d <= std::fabs(b - a)) return r + u * a;
    // The possible joint positions form a circle around that line: `m` is its centre's distance
    // from the root. With a = 3, b = 4, d = 5, m = 18 / 10 = 1.8 and the radius is sqrt(9 - 3.24)
    // = 2.4.
    const float m = (d * d + a * a - b * b) / (2 * d);
    const Vector3 c = r + u * m;
    Vector3 h = hint->position() - c;
    const float uu = u.sqrMagnitude();
    if (uu >= std::numeric_limits<float>::min()) h = h - u * (Vector3::Dot(u, h) / uu);
    const float radius = std::sqrt(std::fmax(0.0f, a * a - m * m));
    return c + h.normalized() * radius;
}

Quaternion TwoBoneIk::GetDeltaRotation(const Vector3& origin, const Vector3& current,
                                       const Vector3& target) {
    const double dx = static_cast<double>(origin.x) - static_cast<double>(target.x);
    const double dy = static_cast<double>(origin.y) - static_cast<double>(target.y);
    const double dz = static_cast<double>(origin.z) - static_cast<double>(target.z);
    // A target on the origin gives no direction to turn to, so the bone keeps its rotation.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1e-6) return Quaternion::identity();
    return Quaternion::FromToRotation((current - origin).normalized(),
                                      (target - origin).normalized());
}

ZK_COMPONENT_IMPL(TwoBoneIk)

}  // namespace zarvik
