#pragma once
// A filled five-pointed star inscribed in its rectangle, point up: the rating
// stars of the local review dialog, drawn as geometry so that no font needs
// the glyph.
#include "engine/ui/Graphic.h"

namespace zarvik {

class StarGraphic : public zk::Graphic {
    ZK_COMPONENT(StarGraphic, zk::Graphic)
public:
    float innerRatio = 0.42f;  // inner radius over outer radius

    void Populate(zk::UiDrawList& out, const zk::UiPaintContext& context) override;
};

}  // namespace zarvik
