#pragma once
// A camera's own sky: when enabled on a camera's object, its material
// replaces RenderSettings::skybox for that camera.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace zk {

class Skybox : public Component {
    ZK_COMPONENT(Skybox, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("material", material_);
    }
    const std::shared_ptr<Material>& material() const { return material_.ptr; }
    void SetMaterial(std::shared_ptr<Material> m) {
        material_.name = m ? m->name : std::string();
        material_.ptr = std::move(m);
    }

private:
    Asset<Material> material_;
};

}  // namespace zk
