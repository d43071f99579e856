/*
 * At start, gives the renderer on the same object a fixed local box and turns off its dynamic
 * occlusion; without a renderer nothing happens.
 */
#include "game/human/SkinnedMeshBounds.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zarvik {

void SkinnedMeshBounds::Start() {
    auto* smr = gameObject().GetComponent<zk::SkinnedMeshRenderer>();
    if (!smr) return;
    smr->allowOcclusionWhenDynamic = false;
    smr->SetLocalBounds(zk::Bounds({0, 0, 0}, {boxSize, boxSize, boxSize}));
}

ZK_COMPONENT_IMPL(SkinnedMeshBounds)

}  // namespace zarvik
