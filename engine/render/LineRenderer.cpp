/*
 * Turns a list of points into a camera-facing ribbon mesh and emits draw items for it. Collect
 * rebuilds ribbon_ for the view it is given, and its items point at that one mesh, so a later call
 * replaces what earlier items show. Collect and bounds() both bring the points into world space
 * first, through the object's matrix unless useWorldSpace is set.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(LineRenderer)

LineRenderer::LineRenderer() {
    ribbon_.name = "LineRenderer";
    ribbon_.MarkDynamic();
    castShadows = false;
}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    const Matrix4x4& m = transform().localToWorldMatrix();
    auto world = [&](const Vector3& p) { return useWorldSpace ? p : m.MultiplyPoint3x4(p); };
    Bounds b(world(positions_[0]), Vector3::zero());
    for (const Vector3& p : positions_) b.Encapsulate(world(p));
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::Collect(const ViewData& view, std::vector<DrawItem>& out) {
    std::vector<Vector3> pts;
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (const Vector3& p : positions_) pts.push_back(useWorldSpace ? p : m.MultiplyPoint3x4(p));
    // Closing needs at least three points; the repeated first point gets the end width and colour,
    // since t is 1 there.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;

    // Total length, for width and colour along the line.
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
    const float length = along[pts.size() - 1];
    // Avoids dividing by zero when all points coincide; t is then 0 throughout.
    float total = length > 0 ? length : 1.0f;

    std::vector<Vector3> verts, normals;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<uint32_t> idx;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // Inner points use the direction between both neighbours, so adjoining segments share one
        // edge.
        if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
        Vector3 toCamera = (view.position - pts[i]).normalized();
        Vector3 side = Vector3::Cross(dir, toCamera).normalized();
        // The cross product vanishes when the line runs straight towards the camera. A unit vector
        // has square length 1, so 0.5 tells the two cases apart.
        if (side.sqrMagnitude() < 0.5f) side = Vector3::Cross(dir, Vector3::up()).normalized();
        // Points at 0, 1 and 4 metres along give t = 0, 0.25 and 1: the blend follows distance,
        // not point index.
        float t = along[i] / total;
        float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        Color32 c(Color::Lerp(startColor, endColor, t));
        verts.push_back(pts[i] - side * half);
        verts.push_back(pts[i] + side * half);
        normals.push_back(toCamera);
        normals.push_back(toCamera);
        uvs.push_back({t, 0});
        uvs.push_back({t, 1});
        colors.push_back(c);
        colors.push_back(c);
        if (i > 0) {
            // Point i owns vertices 2i and 2i + 1; for i = 2, a is 2 and the quad uses vertices 2
            // to 5.
            uint32_t a = static_cast<uint32_t>(2 * (i - 1));
            // Two triangles per segment; drawn from both sides (the ribbon
            // turns to the camera, but its winding depends on the direction).
            idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            idx.insert(idx.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
        }
    }
    ribbon_.SetVertices(std::move(verts));
    ribbon_.SetNormals(std::move(normals));
    ribbon_.SetUVs(std::move(uvs));
    ribbon_.SetColors32(std::move(colors));
    // Comes after SetVertices, because SetTriangles checks the indices against the vertex count.
    ribbon_.SetTriangles(std::move(idx));

    for (int i = 0; i < std::max(1, materialCount()); ++i) {
        DrawItem item;
        if (!Fill(item, i)) continue;
        item.mesh = &ribbon_;
        item.submesh = 0;
        // The vertices are already in world space, so the object's matrix must not be applied
        // again.
        item.model = Matrix4x4::identity();
        item.sortCenter = pts[pts.size() / 2];
        item.hasSortCenter = true;
        out.push_back(item);
    }
}

}  // namespace zk
