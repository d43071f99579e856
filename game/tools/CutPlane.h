#pragma once
// A plane for the mesh cutter: unit normal n and distance d; a point p lies on
// the positive side when n.p + d > 0 (points on the plane count as negative).
#include "engine/math/Vector3.h"

namespace zarvik {

struct CutPlane {
    zk::Vector3 normal{0, 1, 0};
    float distance = 0;  ///< metres

    /// The plane through `point` with normal `normal` (normalised here).
    static CutPlane Through(const zk::Vector3& point, const zk::Vector3& normal) {
        zk::Vector3 n = normal.normalized();
        return {n, -zk::Vector3::Dot(n, point)};
    }
    double SignedDistance(const zk::Vector3& p) const {
        return double(normal.x) * double(p.x) + double(normal.y) * double(p.y) +
               double(normal.z) * double(p.z) + double(distance);
    }
};

}  // namespace zarvik
