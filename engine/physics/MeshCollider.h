#pragma once
// A convex hull of the given points (the object's mesh vertices). Concave
// mesh collision is not offered: every mesh collider is convex.
#include <vector>

#include "engine/physics/Collider.h"

namespace zk {

class MeshCollider : public Collider {
    ZK_COMPONENT(MeshCollider, Collider)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("convex", convex_);
        v("points", points_);
    }
    bool convex() const { return convex_; }
    void SetConvex(bool on) { convex_ = on; }
    const std::vector<Vector3>& points() const { return points_; }
    /// Hull points in the object's frame, metres.
    void SetPoints(std::vector<Vector3> points) {
        points_ = std::move(points);
        ShapeChanged();
    }
    physics::ShapeDesc Shape() const override;
    void ShapeInto(physics::ShapeDesc& out) const override;

private:
    bool convex_ = true;
    std::vector<Vector3> points_;
};

}  // namespace zk
