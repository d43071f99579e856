#pragma once
// One block of a voxel wall: its integer cell, its body and renderer, and
// its face neighbours. A block stands still (kinematic) until something
// other than a block strikes it hard enough; then it breaks loose as a body
// of its own and its neighbours show, now that they are on the surface.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class MeshRenderer;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class VoxelBlocks;

class VoxelBlock : public zk::Component {
    ZK_COMPONENT(VoxelBlock, zk::Component)
public:
    int32_t coordX = 0, coordY = 0, coordZ = 0;
    zk::Ref<zk::Rigidbody> body;
    zk::Ref<zk::MeshRenderer> renderer;
    std::vector<zk::Ref<VoxelBlock>> neighbors;
    float breakSpeed = 1.5f;  // m/s of impact that knocks the block loose

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("coordX", coordX);
        v("coordY", coordY);
        v("coordZ", coordZ);
        v("body", body);
        v("renderer", renderer);
        v("neighbors", neighbors);
        v("breakSpeed", breakSpeed);
    }

    /// Collects the face neighbours (|dx| + |dy| + |dz| = 1) among the wall's blocks.
    void SetComponent(const VoxelBlocks& blocks);
    /// Shows the block when fewer than six neighbours are still in the wall;
    /// never hides it.
    void Refresh();
    void Init(const VoxelBlocks&) {}
    /// Knocks the block loose: a dynamic body from now on.
    void Break();
    bool broken() const { return broken_; }
    /// Finds the body and renderer on the same object (the authoring reset).
    void Reset();

    void OnCollisionEnter(const zk::Collision& collision) override;
    void OnDestroy() override;

private:
    bool broken_ = false;
};

}  // namespace zarvik
