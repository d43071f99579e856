#pragma once
// Fills the bounds of a mesh with voxel blocks copied from a template, one
// per cell of `voxelSize`, both ends of each axis included. The counts are
// whole numbers worked out once (no float stepping), a size of 0 or less
// fills nothing, and a fill past kMaxBlocks is refused.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zk {
class MeshFilter;
class Renderer;
}  // namespace zk

namespace zarvik {

class VoxelBlock;

class VoxelBlocks : public zk::Component {
    ZK_COMPONENT(VoxelBlocks, zk::Component)
public:
    float voxelSize = 0.5f;  // m
    std::vector<zk::Ref<VoxelBlock>> voxcels;
    zk::Ref<zk::MeshFilter> meshFilter;  // whose bounds are filled
    zk::Ref<zk::Renderer> renderer;      // the filled shape's own look, hidden once filled
    zk::Ref<VoxelBlock> voxelPrefab;
    zk::Ref<zk::Transform> voxelRoot;  // parent of the copies (they go with it)
    bool fillOnStart = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("voxelSize", voxelSize);
        v("voxcels", voxcels);
        v("meshFilter", meshFilter);
        v("renderer", renderer);
        v("voxelPrefab", voxelPrefab);
        v("voxelRoot", voxelRoot);
        v("fillOnStart", fillOnStart);
    }

    static constexpr int kMaxBlocks = 4096;

    void Start() override;
    void SetComponent() { Fill(); }
    /// Returns how many blocks were made.
    int Fill();
};

}  // namespace zarvik
