/*
 * Turns the mesh of the object's MeshFilter into draw items, one for each material slot or
 * submesh, whichever are more. Without a mesh nothing is collected, and bounds() falls back to the
 * base renderer's.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace zk {

ZK_COMPONENT_IMPL(MeshRenderer)

Bounds MeshRenderer::bounds() const {
    MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Renderer::bounds();
    return filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Collect(const ViewData&, std::vector<DrawItem>& out) {
    MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    Mesh* mesh = filter->sharedMesh().get();
    int submeshes = mesh->subMeshCount();
    if (submeshes == 0) return;
    // Extra material slots draw the last submesh again (an overlay material).
    int draws = std::max(submeshes, materialCount());
    const Matrix4x4& model = transform().localToWorldMatrix();
    Bounds world = mesh->bounds().Transformed(model);
    for (int i = 0; i < draws; ++i) {
        DrawItem item;
        if (!Fill(item, i)) continue;
        item.mesh = mesh;
        // With two submeshes and three materials, draws is 3 and the items use submeshes 0, 1 and
        // 1. The early return on zero submeshes keeps this index from becoming -1.
        item.submesh = std::min(i, submeshes - 1);
        item.model = model;
        item.bounds = world;
        item.hasBounds = true;
        out.push_back(item);
    }
}

}  // namespace zk
