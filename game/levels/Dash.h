#pragma once
// Scrolling arrows: slides a material's main texture along `scrollSpeed`
// (texture widths per second of scaled time). The offset is kept within
// [0, 1) so a long session never loses precision.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace zarvik {

class Dash : public zk::Component {
    ZK_COMPONENT(Dash, zk::Component)
public:
    zk::Asset<zk::Material> arrowMaterial;
    zk::Vector2 scrollSpeed{1, 0};

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("arrowMaterial", arrowMaterial);
        v("scrollSpeed", scrollSpeed);
    }

    void Update() override;
};

}  // namespace zarvik
