/*
 * Derives six planes from a clip matrix and tests boxes and points against them; the planes are
 * not normalised.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace zk {

Frustum::Frustum(const Matrix4x4& clip) {
    auto row = [&](int r) { return Vector4(clip(r, 0), clip(r, 1), clip(r, 2), clip(r, 3)); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Inside means -w <= x <= w, so x + w >= 0 is row 3 plus row 0, and w - x >= 0 is row 3 minus
    // row 0. The y and z pairs follow the same way.
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
}

bool Frustum::Touches(const Bounds& b) const {
    for (const Vector4& p : planes_) {
        // The box corner furthest along the plane's normal.
        Vector3 c = b.center, e = b.extents;
        float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w + std::fabs(p.x) * e.x +
                  std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (d < 0) return false;
    }
    return true;
}

bool Frustum::Contains(const Vector3& q, float slack) const {
    for (const Vector4& p : planes_) {
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Scaling slack by the normal's length makes up for the unnormalised plane.
        if (p.x * q.x + p.y * q.y + p.z * q.z + p.w < -slack * length) return false;
    }
    return true;
}

}  // namespace zk
