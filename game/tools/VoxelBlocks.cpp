/*
 * Builds a wall of block copies over the world-space bounds of a mesh. Fill checks its inputs,
 * turns the bounds into cell counts per axis, places one copy per cell, then links and refreshes
 * the new blocks. Each refusal comes before the first copy is made, so a refused fill leaves the
 * list and the shape's renderer as they were.
 */
#include "game/tools/VoxelBlocks.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/tools/VoxelBlock.h"

namespace zarvik {

ZK_COMPONENT_IMPL(VoxelBlocks)

using zk::Vector3;

void VoxelBlocks::Start() {
    if (fillOnStart) Fill();
}

int VoxelBlocks::Fill() {
    zk::World* w = world();
    if (!w || !meshFilter || !meshFilter->sharedMesh() || !voxelPrefab) return 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(voxelSize > 0) || !std::isfinite(voxelSize)) {
        zk::Log::Error("[VoxelBlocks.Fill] a voxel size of " + std::to_string(voxelSize) +
                       " fills nothing");
        return 0;
    }
    const zk::Bounds b = meshFilter->sharedMesh()->bounds();
    const zk::Transform& t = meshFilter->transform();
    const Vector3 lo = t.TransformPoint(b.center - b.extents);
    const Vector3 hi = t.TransformPoint(b.center + b.extents);
    // Cells per axis, both ends included; a hair of slack keeps an exact
    // multiple from losing its last cell to rounding.
    auto cells = [&](float from, float to) -> int64_t {
        // One inverted axis counts 0 cells, which makes the product 0 and the fill empty.
        // Otherwise, 0 to 2 at size 0.5 gives floor(4.0001) + 1 = 5.
        if (from > to) return 0;
        return static_cast<int64_t>(std::floor((to - from) / voxelSize + 1e-4f)) + 1;
    };
    const int64_t nx = cells(lo.x, hi.x), ny = cells(lo.y, hi.y), nz = cells(lo.z, hi.z);
    if (nx * ny * nz > kMaxBlocks) {
        zk::Log::Error("[VoxelBlocks.Fill] " + std::to_string(nx * ny * nz) +
                       " blocks is more than a wall may have (" + std::to_string(kMaxBlocks) + ")");
        return 0;
    }
    const size_t first = voxcels.size();
    for (int64_t i = 0; i < nx; ++i)
        for (int64_t j = 0; j < ny; ++j)
            for (int64_t k = 0; k < nz; ++k) {
                const Vector3 at = lo + Vector3{float(i), float(j), float(k)} * voxelSize;
                VoxelBlock* block = w->Instantiate(*voxelPrefab, voxelRoot.get());
                if (!block) continue;
                block->transform().SetPositionAndRotation(at, zk::Quaternion::identity());
                block->gameObject().SetActive(true);
                block->coordX = static_cast<int32_t>(i);
                block->coordY = static_cast<int32_t>(j);
                block->coordZ = static_cast<int32_t>(k);
                voxcels.emplace_back(block);
            }
    // Linking waits until every copy is in the list, as a block searches the whole list for
    // neighbours. Refreshing needs those links, hence the second loop. Refresh only enables, so a
    // block with six neighbours keeps the renderer state it was copied with.
    for (size_t n = first; n < voxcels.size(); ++n) voxcels[n]->SetComponent(*this);
    for (size_t n = first; n < voxcels.size(); ++n) voxcels[n]->Refresh();
    if (renderer) renderer->SetEnabled(false);
    return static_cast<int>(voxcels.size() - first);
}

}  // namespace zarvik
