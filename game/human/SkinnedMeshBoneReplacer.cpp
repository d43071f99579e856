/*
 * Builds the complete new bone list by name before touching the mesh, so a failed match leaves the
 * old bones in place.
 */
#include "game/human/SkinnedMeshBoneReplacer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zarvik {

namespace {
void Collect(zk::Transform& t, std::vector<zk::Transform*>& out) {
    // An inactive object in a world is skipped with its whole subtree; outside a world the active
    // state is ignored.
    if (!t.gameObject().activeInHierarchy() && t.gameObject().world()) return;
    out.push_back(&t);
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
}
}  // namespace

bool SkinnedMeshBoneReplacer::SetComponent() {
    if (!target || !root) return false;
    std::vector<zk::Transform*> all;
    Collect(*root, all);
    std::vector<zk::Ref<zk::Transform>> bones;
    for (const auto& old : target->bones()) {
        zk::Transform* match = nullptr;
        int found = 0;
        for (zk::Transform* t : all)
            if (old && t->gameObject().name() == old->gameObject().name()) {
                match = t;
                ++found;
            }
        // Two equal names fail just as none does, and so does an empty old bone, which matches
        // nothing.
        if (found != 1) {
            zk::Log::Error("boneが見つかりませんでした");
            return false;
        }
        bones.emplace_back(match);
    }
    target->SetBones(std::move(bones));
    return true;
}

ZK_COMPONENT_IMPL(SkinnedMeshBoneReplacer)

}  // namespace zarvik
