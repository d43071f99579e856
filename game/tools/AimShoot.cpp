#include "game/tools/AimShoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace zarvik {

ZK_COMPONENT_IMPL(AimShoot)

using zk::Vector3;

Vector3 AimShoot::CalcVelocity(const Vector3& to, float initVelocity) const {
    return Solve(transform().position(), to, initVelocity, gravity, reachMargin);
}

Vector3 AimShoot::Solve(const Vector3& from, const Vector3& to, float speed, const Vector3& gravity,
                        float reachMargin) {
    const Vector3 d = to - from;
    if (d.magnitude() <= 1e-5f) return Vector3::zero();
    const double g = gravity.magnitude();
    if (g < 1e-6) return d.normalized() * speed;  // no gravity: aim straight
    const Vector3 up = gravity * (-1.0f / float(g));
    // Height above the start (y) and distance across (x), in the plane of the shot.
    const double y = Vector3::Dot(d, up);
    Vector3 across = d - up * float(y);
    const double x = across.magnitude();
    if (x < 1e-5) {
        // Straight up or down: up needs v^2 >= 2 g y.
        double need = y > 0 ? std::sqrt(2 * g * y) * (1 + double(reachMargin)) : 0;
        return up * float(y > 0 ? std::max(double(speed), need) : -double(speed));
    }
    across = across * float(1 / x);
    double v = std::max(0.0, double(speed));
    double v2 = v * v;
    double disc = v2 * v2 - g * (g * x * x + 2 * y * v2);
    double tanAngle;
    if (disc >= 0) {
        tanAngle = (v2 - std::sqrt(disc)) / (g * x);
    } else {
        // Lowest speed that reaches: v^2 = g (y + sqrt(x^2 + y^2)); with a
        // margin the arc is a little flatter than the limiting one.
        double vMin2 = g * (y + std::sqrt(x * x + y * y));
        v = std::sqrt(vMin2) * (1 + double(reachMargin));
        v2 = v * v;
        disc = std::max(0.0, v2 * v2 - g * (g * x * x + 2 * y * v2));
        tanAngle = (v2 - std::sqrt(disc)) / (g * x);
    }
    double c = 1 / std::sqrt(1 + tanAngle * tanAngle), s = tanAngle * c;
    return (across * float(c) + up * float(s)) * float(v);
}

}  // namespace zarvik
