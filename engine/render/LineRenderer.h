#pragma once
// A polyline drawn as a ribbon that faces the camera, with a width and a
// colour interpolated from start to end. Points are in world space, or in
// this object's space when useWorldSpace is off.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace zk {

class LineRenderer : public Renderer {
    ZK_COMPONENT(LineRenderer, Renderer)

public:
    LineRenderer();
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("positions", positions_);
        v("useWorldSpace", useWorldSpace);
        v("loop", loop);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
    }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;  ///< metres
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    Bounds bounds() const override;
    void Collect(const ViewData& view, std::vector<DrawItem>& out) override;
    /// The ribbon as last built (world space), for tests.
    const Mesh& ribbon() const { return ribbon_; }

private:
    std::vector<Vector3> positions_;
    Mesh ribbon_;
};

}  // namespace zk
