#pragma once
// The six planes of a clip matrix (view-projection): a x + b y + c z + d >= 0
// inside each. Used to skip draws a pass cannot see and to clip the region
// the sun's shadow map has to cover.
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace zk {

class Frustum {
public:
    explicit Frustum(const Matrix4x4& clip);

    /// False only when the box lies wholly outside one plane (conservative).
    bool Touches(const Bounds& b) const;
    /// Inside or on every plane, with `slack` (plane units, about metres).
    bool Contains(const Vector3& p, float slack = 0) const;
    const Vector4& plane(int i) const { return planes_[i]; }

private:
    Vector4 planes_[6];
};

}  // namespace zk
