#pragma once
// Base of every component that draws: material slots (shared assets by
// default, per-renderer instances on request), an optional property block,
// shadow flags. Each enabled renderer in a world is listed so that the
// render system can ask it, per camera, for its draw items.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace zk {

class Renderer : public Component {
    ZK_COMPONENT(Renderer, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("materials", materials_);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
        v("sortingOrder", sortingOrder);
    }

    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // --- material slots ---
    /// Slot 0, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Replaces one slot, adding empty slots up to it when needed.
    void SetSharedMaterial(int slot, std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }
    /// This renderer's own copy of slot 0, made on first use (null without a
    /// material). Changing it leaves every other user of the asset alone.
    Material* material();
    /// Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();
    /// Same as SetSharedMaterial / SetSharedMaterials (an assigned material
    /// is used as it is).
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    void SetMaterials(const std::vector<std::shared_ptr<Material>>& m) { SetSharedMaterials(m); }

    // --- property block ---
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    /// World-space box around what this renderer draws.
    virtual Bounds bounds() const;

    // --- for the render system ---
    /// Adds this renderer's draws for one view.
    virtual void Collect(const ViewData& view, std::vector<DrawItem>& out) {
        (void)view;
        (void)out;
    }
    /// Enabled renderers of every world, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Fills the shared parts of a draw item (material, block, shadow flags).
    bool Fill(DrawItem& item, int slot);

private:
    std::vector<Asset<Material>> materials_;
    // Copies this renderer made for itself; held so that an address can never
    // be mistaken for a later, different material.
    std::vector<std::shared_ptr<Material>> instances_;
    MaterialPropertyBlock block_;
};

}  // namespace zk
