#pragma once
// A filled rectangle: a flat colour, a texture tinted by the colour, and
// optionally rounded corners (radius in canvas units) whose edges are
// smoothed over one screen pixel.
//
// The class is declared in zk::ui and named zk::Image through a using-
// declaration: the renderer's pixel buffer (engine/render/ImageFile.h) is
// also called zk::Image, and two classes of one mangled name would silently
// share inline code (destructors, templates) at link time. A file that
// includes both headers must spell this one zk::ui::Image; the compiler says
// so.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace zk::ui {

class Image : public Graphic {
    ZK_COMPONENT(Image, Graphic)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("texture", texture_);
        v("cornerRadius", cornerRadius_);
        v("uvRect", uvRect_);
    }

    Texture2D* texture() const { return texture_.get(); }
    /// A texture asset by name ("ui/knob"), or none with an empty name.
    void SetTexture(const std::string& assetName) { texture_.Set(assetName); }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    /// The part of the texture shown: x, y, width, height in texture coordinates.
    const Vector4& uvRect() const { return uvRect_; }
    void SetUvRect(const Vector4& r) { uvRect_ = r; }

    void Populate(UiDrawList& out, const UiPaintContext& context) override;

private:
    Asset<Texture2D> texture_;
    float cornerRadius_ = 0;
    Vector4 uvRect_{0, 0, 1, 1};
};

}  // namespace zk::ui

namespace zk {
using ui::Image;
}  // namespace zk
