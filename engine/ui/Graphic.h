#pragma once
// Base of everything a canvas draws (Image, Text): a colour, whether the
// element takes pointer presses (raycastTarget), and the geometry it adds to
// the overlay's draw list. A graphic needs a RectTransform on its object;
// without one it neither draws nor takes presses.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/UiDrawList.h"

namespace zk {

class RectTransform;

/// What a graphic needs to know about where it is drawn.
struct UiPaintContext {
    Matrix4x4 localToScreen;  ///< the element's local space to screen pixels
    float alpha = 1;          ///< product of the CanvasGroup alphas above it
    float canvasScale = 1;    ///< screen pixels per canvas unit of the canvas
};

class Graphic : public Component {
    ZK_COMPONENT(Graphic, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("color", color_);
        v("raycastTarget", raycastTarget_);
    }

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;

    /// Appends this graphic's triangles, in screen pixels.
    virtual void Populate(UiDrawList& out, const UiPaintContext& context) = 0;
    /// True when the screen point falls inside the graphic's rectangle.
    virtual bool HitTest(Vector2 screenPoint) const;

protected:
    /// The colour with the inherited alpha applied, as vertex colour.
    Color32 VertexColor(const UiPaintContext& context) const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace zk
