/*
 * Holds a collider's radius in metres, visited after the base fields; SetRadius stores it before
 * calling ShapeChanged, so whatever that runs reads the new value.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace zk {

class SphereCollider : public Collider {
    ZK_COMPONENT(SphereCollider, Collider)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("radius", radius_);
    }
    float radius() const { return radius_; }
    void SetRadius(float metres) {
        radius_ = metres;
        ShapeChanged();
    }
    physics::ShapeDesc Shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace zk
