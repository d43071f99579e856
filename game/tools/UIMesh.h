#pragma once
// A mesh drawn on the UI canvas: its vertices' x and y are local units of
// the element's rectangle (z is ignored), tinted by the graphic's colour,
// the material's colour and the vertex colours, textured with the material's
// main texture. Both a mesh and a material are needed; without either the
// element logs an error once it starts and shows nothing.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/ui/Graphic.h"

namespace zk {
class Material;
class Mesh;
}  // namespace zk

namespace zarvik {

class UIMesh : public zk::Graphic {
    ZK_COMPONENT(UIMesh, zk::Graphic)
public:
    zk::Asset<zk::Mesh> mesh;
    zk::Asset<zk::Material> material;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("mesh", mesh);
        v("material", material);
    }

    void Start() override;
    void Populate(zk::UiDrawList& out, const zk::UiPaintContext& context) override;
    /// True once started with both a mesh and a material.
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace zarvik
