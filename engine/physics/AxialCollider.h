#pragma once
// What the colliders that lie along one axis share (the capsule, the
// cylinder): a radius, a height end to end and the axis, and how the
// transform's scale stretches them.
#include "engine/physics/Collider.h"

namespace zk {

class AxialCollider : public Collider {
    ZK_COMPONENT(AxialCollider, Collider)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
    }
    float radius() const { return radius_; }
    void SetRadius(float metres) {
        radius_ = metres;
        ShapeChanged();
    }
    /// End to end along the axis, metres (what the ends are is the shape's).
    float height() const { return height_; }
    void SetHeight(float metres) {
        height_ = metres;
        ShapeChanged();
    }
    /// The axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }

protected:
    /// The shape of `type` under the transform's scale: the radius grows with
    /// the larger scale across the axis, the height with the scale along it.
    physics::ShapeDesc ScaledShape(physics::ShapeType type) const;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace zk
