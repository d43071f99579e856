/*
 * Hands out the shared mesh as it is until mesh() swaps in a clone, which later calls return until
 * another mesh is set.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(MeshFilter)

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_.name = mesh ? mesh->name : std::string();
    mesh_.ptr = std::move(mesh);
}

Mesh* MeshFilter::mesh() {
    if (!mesh_.ptr) return nullptr;
    if (mesh_.ptr != instance_) {
        mesh_.ptr = mesh_.ptr->Clone();
        instance_ = mesh_.ptr;
    }
    return mesh_.ptr.get();
}

}  // namespace zk
