#pragma once
// A flat ribbon along a polyline: the points are resampled at equal steps
// and widened in their own plane of constant z (the ribbon faces +z in the
// object's space), shown by the mesh filter on the same object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace zk {
class Mesh;
}

namespace zarvik {

class LineMesh : public zk::Component {
    ZK_COMPONENT(LineMesh, zk::Component)
public:
    float lineWidth = 0.1f;           // m
    float resampleDistance = 0.1f;    // m between ribbon sections
    std::vector<zk::Vector3> points;  // set from data; drawn when the ribbon starts

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("lineWidth", lineWidth);
        v("resampleDistance", resampleDistance);
        v("points", points);
    }

    void Start() override;
    /// Rebuilds the ribbon along `points` (object space).
    void SetLine(const std::vector<zk::Vector3>& line);
    const std::shared_ptr<zk::Mesh>& mesh() const { return mesh_; }

private:
    void EnsureMesh();
    std::shared_ptr<zk::Mesh> mesh_;
};

}  // namespace zarvik
