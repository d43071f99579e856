#pragma once
// A solid cylinder with flat ends: drums and wheels roll on it smoothly where
// a hull would rock from facet to facet.
#include "engine/physics/Collider.h"

namespace zk {

class CylinderCollider : public Collider {
    ZK_COMPONENT(CylinderCollider, Collider)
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
    /// Flat end to flat end, metres.
    float height() const { return height_; }
    void SetHeight(float metres) {
        height_ = metres;
        ShapeChanged();
    }
    /// Axis of the cylinder: 0 = x, 1 = y, 2 = z.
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
