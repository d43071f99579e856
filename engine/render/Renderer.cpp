/*
 * Keeps the list of enabled renderers that RenderSystem walks for each camera, and the material
 * slots from which draw items are filled. Slots hold the assigned materials until material or
 * materials is called, which replaces them by copies belonging to this renderer. Fill hands the
 * current slot and property block to a draw item as plain pointers.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace zk {

ZK_COMPONENT_IMPL(Renderer)

namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> list;
    return list;
}
Asset<Material> Wrap(std::shared_ptr<Material> m) {
    Asset<Material> a;
    if (m) a.name = m->name;
    a.ptr = std::move(m);
    return a;
}
}  // namespace

Bounds Renderer::bounds() const {
    return Bounds(transform().position(), Vector3::zero());
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return Enabled();
}

void Renderer::OnEnable() {
    Enabled().push_back(this);
}

// Erasing keeps the order of the rest. RenderCameraInto iterates this list while calling Collect,
// so Collect must not enable or disable renderers.
void Renderer::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0].ptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = Wrap(std::move(material));
}

void Renderer::SetSharedMaterial(int slot, std::shared_ptr<Material> material) {
    if (slot < 0) return;
    // Setting slot 3 on a renderer with one slot grows it to four; slots 1 and 2 stay empty and
    // Fill refuses them.
    if (slot >= static_cast<int>(materials_.size()))
        materials_.resize(static_cast<size_t>(slot) + 1);
    materials_[static_cast<size_t>(slot)] = Wrap(std::move(material));
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& m : materials_) out.push_back(m.ptr);
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    materials_.clear();
    for (auto& m : materials) materials_.push_back(Wrap(m));
}

Material* Renderer::material() {
    if (materials_.empty() || !materials_[0].ptr) return nullptr;
    // Goes through materials, so every filled slot gets its own copy, not just slot 0.
    return materials().front().get();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& slot : materials_) {
        // A material already in instances_ is kept, so repeated calls return the same copies. Two
        // slots sharing one asset get separate copies, and empty slots yield null to keep indices
        // aligned.
        if (slot.ptr &&
            std::find(instances_.begin(), instances_.end(), slot.ptr) == instances_.end()) {
            auto copy = slot.ptr->Clone();
            copy->name = slot.ptr->name + " (Instance)";
            slot.ptr = copy;
            instances_.push_back(copy);
        }
        out.push_back(slot.ptr);
    }
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
}
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = block_;
}

bool Renderer::Fill(DrawItem& item, int slot) {
    if (slot < 0 || slot >= static_cast<int>(materials_.size()) || !materials_[slot].ptr)
        return false;
    // The item borrows from the slot and the block, so neither may change until RenderView has
    // run.
    item.material = materials_[slot].ptr.get();
    item.overrides = block_.isEmpty() ? nullptr : &block_.properties;
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    item.sortingOrder = sortingOrder;
    return true;
}

}  // namespace zk
