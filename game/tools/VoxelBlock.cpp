/*
 * Ties a block's visibility to how many of its face neighbours still stand. SetComponent links the
 * neighbours and has to come before Refresh, which would otherwise count none and show the block.
 * A hard enough hit leads to Break, which frees the body and makes the neighbours recount.
 */
#include "game/tools/VoxelBlock.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/tools/VoxelBlocks.h"

namespace zarvik {

ZK_COMPONENT_IMPL(VoxelBlock)

void VoxelBlock::Reset() {
    body = gameObject().GetComponent<zk::Rigidbody>();
    if (!body) body = gameObject().AddComponent<zk::Rigidbody>();
    renderer = gameObject().GetComponent<zk::MeshRenderer>();
}

void VoxelBlock::SetComponent(const VoxelBlocks& blocks) {
    neighbors.clear();
    for (const auto& other : blocks.voxcels) {
        if (!other || other.get() == this) continue;
        // Widened to 64 bits so the subtraction cannot overflow. Cells (2,0,0) and (3,1,0) are 2
        // apart, a diagonal, and are not linked.
        const int64_t d = std::llabs(int64_t{other->coordX} - coordX) +
                          std::llabs(int64_t{other->coordY} - coordY) +
                          std::llabs(int64_t{other->coordZ} - coordZ);
        if (d == 1) neighbors.push_back(other);
    }
}

void VoxelBlock::Refresh() {
    int inWall = 0;
    for (const auto& n : neighbors)
        if (n && !n->broken()) ++inWall;
    if (inWall < 6 && renderer) renderer->SetEnabled(true);
}

void VoxelBlock::Break() {
    if (broken_) return;
    // Set before the neighbours refresh, since their count asks broken(); it also makes a second
    // Break do nothing.
    broken_ = true;
    if (renderer) renderer->SetEnabled(true);
    if (body) body->SetIsKinematic(false);
    for (const auto& n : neighbors)
        if (n) n->Refresh();
}

void VoxelBlock::OnCollisionEnter(const zk::Collision& collision) {
    // A collider without a rigidbody never breaks the block.
    if (broken_ || !collision.rigidbody) return;
    if (collision.rigidbody->gameObject().GetComponent<VoxelBlock>()) {
        // A loose block knocks others loose only when it flies into them.
        if (!collision.rigidbody->gameObject().GetComponent<VoxelBlock>()->broken()) return;
    }
    if (collision.relativeVelocity.magnitude() >= breakSpeed) Break();
}

void VoxelBlock::OnDestroy() {
    body = nullptr;
    renderer = nullptr;
    neighbors.clear();
}

}  // namespace zarvik
