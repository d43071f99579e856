/*
 * Builds a flat strip mesh from a polyline. SetLine resamples the points with LineUtil, places two
 * vertices per sample and joins neighbouring pairs with two triangles. EnsureMesh makes one mesh
 * and hands it to the filter, and later calls refill that same mesh, so the filter needs no
 * update.
 */
#include "game/tools/LineMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/tools/LineUtil.h"

namespace zarvik {

ZK_COMPONENT_IMPL(LineMesh)

using zk::Vector3;

void LineMesh::EnsureMesh() {
    if (mesh_) return;
    mesh_ = std::make_shared<zk::Mesh>();
    if (auto* filter = gameObject().GetComponent<zk::MeshFilter>()) filter->SetSharedMesh(mesh_);
}

void LineMesh::Start() {
    EnsureMesh();
    // Non-empty points replace a line that SetLine drew before Start.
    if (!points.empty()) SetLine(points);
}

void LineMesh::SetLine(const std::vector<Vector3>& line) {
    EnsureMesh();
    const std::vector<Vector3> p = LineUtil::Resample(line, resampleDistance);
    std::vector<Vector3> vertices, normals;
    std::vector<uint32_t> triangles;
    vertices.reserve(p.size() * 2);
    for (size_t i = 0; i < p.size(); ++i) {
        Vector3 d = i + 1 < p.size() ? p[i + 1] - p[i] : Vector3{};
        d = d.magnitude() > 0.00001f ? d / d.magnitude() : Vector3{};
        // The direction turned by a quarter in the xy plane; a step along +x gives a side of -y.
        const Vector3 side{d.y, -d.x, 0};
        vertices.push_back(p[i] + side * (lineWidth / 2));
        vertices.push_back(p[i] - side * (lineWidth / 2));
        normals.push_back({0, 0, 1});
        normals.push_back({0, 0, 1});
    }
    // Wound counter-clockwise seen from +z, the side the normals face, so the
    // ribbon shows from where it is lit.
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // Sample i owns vertices 2i and 2i + 1, so i = 1 gives triangles 2, 4, 3 and 3, 4, 5.
        const auto a = static_cast<uint32_t>(2 * i);
        triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // Old indices go first, so they never point past a shorter vertex array.
    mesh_->SetTriangles({});
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetTriangles(std::move(triangles));
    mesh_->RecalculateBounds();
}

}  // namespace zarvik
