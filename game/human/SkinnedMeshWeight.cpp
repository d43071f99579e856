/*
 * Moves skin weights from one bone to another inside a region marked by vertex colour. Init puts a
 * clone of the mesh on the renderer and caches its weights, colours and bones; Replace runs it on
 * first use if Start has not. Replacements edit the cached weights and then upload them, so they
 * add up from call to call.
 */
#include "game/human/SkinnedMeshWeight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zarvik {

zk::SkinnedMeshRenderer* SkinnedMeshWeight::renderer() const {
    return renderer_.get();
}

bool SkinnedMeshWeight::Init() {
    auto* smr = gameObject().GetComponent<zk::SkinnedMeshRenderer>();
    if (!smr || !smr->sharedMesh()) return false;
    renderer_ = smr;
    init_ = true;
    mesh_ = smr->sharedMesh()->Clone();
    smr->SetSharedMesh(mesh_);
    boneWeights_ = mesh_->boneWeights();
    colors_ = mesh_->colors32();
    bones_ = smr->bones();
    return true;
}

void SkinnedMeshWeight::Replace(const zk::Color32& color, std::string_view fromBoneName,
                                std::string_view toBoneName) {
    if (!init_ && !Init()) return;
    int from = -1, to = -1;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const zk::Transform* b = bones_[i].get();
        if (!b) continue;
        const std::string& n = b->gameObject().name();
        if (n == toBoneName) to = static_cast<int>(i);
        if (n == fromBoneName) from = static_cast<int>(i);
    }
    if (from < 0 || to < 0) return;
    // A mesh without colours gives a count of zero, so no vertex changes.
    const size_t count = std::min(boneWeights_.size(), colors_.size());
    for (size_t i = 0; i < count; ++i) {
        const zk::Color32& c = colors_[i];
        // Alpha is not compared; red, green and blue must match exactly.
        if (c.r != color.r || c.g != color.g || c.b != color.b) continue;
        zk::BoneWeight& w = boneWeights_[i];
        // Only indices change, not weights, so a vertex already bound to both bones ends up with
        // two entries for `to`.
        for (int k = 0; k < 4; ++k)
            if (w.index(k) == from) w.index(k) = to;
    }
    mesh_->SetBoneWeights(boneWeights_);
}

void SkinnedMeshWeight::Replace(std::string_view vertexGroupName, std::string_view fromBoneName,
                                std::string_view toBoneName) {
    for (const auto& item : vertexGroupItems) {
        if (item.name == vertexGroupName) {
            Replace(item.color, fromBoneName, toBoneName);
            return;
        }
    }
    zk::Log::Error(std::string(vertexGroupName));
}

void SkinnedMeshWeight::Start() {
    if (!init_) Init();
}

// `init_` stays set, so a late Replace finds no bones and returns before it reaches the released
// mesh.
void SkinnedMeshWeight::OnDestroy() {
    mesh_.reset();
    renderer_ = nullptr;
    vertexGroupItems.clear();
    bones_.clear();
    boneWeights_.clear();
    colors_.clear();
}

ZK_COMPONENT_IMPL(SkinnedMeshWeight)

}  // namespace zarvik
