#pragma once
#include "engine/physics/Collider.h"

namespace zk {

class CapsuleCollider : public Collider {
    ZK_COMPONENT(CapsuleCollider, Collider)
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
    /// End to end, caps included, metres.
    float height() const { return height_; }
    void SetHeight(float metres) {
        height_ = metres;
        ShapeChanged();
    }
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }
    physics::ShapeDesc Shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace zk
