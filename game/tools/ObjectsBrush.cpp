/*
 * Builds a flat disc mesh each time the component is enabled and, on request, places a copy of the
 * first template at the brush position. The two paths share no state: Generate() works without the
 * disc.
 */
#include "game/tools/ObjectsBrush.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ObjectsBrush)

void ObjectsBrush::OnEnable() {
    mesh = MakeMesh();
}

std::shared_ptr<zk::Mesh> ObjectsBrush::MakeMesh() {
    constexpr int kSegments = 16;
    std::vector<zk::Vector3> vertices{{0, 0, 0}};
    for (int k = 0; k <= kSegments; ++k) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / kSegments;
        // Starts at +z and turns toward +x, which it reaches at k = 4.
        vertices.push_back({std::sin(a), 0, std::cos(a)});
    }
    std::vector<uint32_t> triangles;
    // Vertex 0 is the centre, so the triangles run from (0,1,2) to (0,16,17). In this order the
    // cross product of the edges points to +y.
    for (uint32_t k = 2; k <= kSegments + 1; ++k) triangles.insert(triangles.end(), {0, k - 1, k});
    auto m = std::make_shared<zk::Mesh>();
    m->name = "ObjectsBrushDisc";
    m->SetVertices(std::move(vertices));
    m->SetTriangles(std::move(triangles));
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

zk::GameObject* ObjectsBrush::Generate() {
    zk::World* w = world();
    if (!w || prefabs.empty() || !prefabs[0]) return nullptr;
    zk::GameObject* copy = w->Instantiate(*prefabs[0], &transform());
    if (!copy) return nullptr;
    // Set in world space after parenting, so the parent's own offset does not shift the copy.
    copy->transform().SetPosition(mousePos);
    copy->SetActive(true);
    return copy;
}

}  // namespace zarvik
