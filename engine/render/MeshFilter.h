#pragma once
// Holds the mesh that the MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace zk {

class MeshFilter : public Component {
    ZK_COMPONENT(MeshFilter, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("mesh", mesh_);
    }

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_.ptr; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own copy of the mesh, made on first use.
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    Asset<Mesh> mesh_;
    std::shared_ptr<Mesh> instance_;  // the copy made by mesh(), held against address reuse
};

}  // namespace zk
