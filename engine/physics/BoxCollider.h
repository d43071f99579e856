/*
 * Box collider described by its full edge lengths before scaling; setting a new size stores it
 * first, then asks the base to rebuild the shape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace zk {

class BoxCollider : public Collider {
    ZK_COMPONENT(BoxCollider, Collider)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("size", size_);
    }
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& metres) {
        size_ = metres;
        ShapeChanged();
    }
    physics::ShapeDesc Shape() const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace zk
