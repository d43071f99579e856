#pragma once
// The root of a screen-overlay UI: it sizes its own RectTransform to the
// screen and places it so that world coordinates below it are screen pixels
// (origin bottom-left). Canvas units relate to pixels by the scale factor:
// with a reference resolution the canvas scales like a phone layout authored
// at that size (matchWidthOrHeight 0 follows the width, 1 the height, between
// blends them logarithmically); without one scaleFactor applies as is.
//
// Drawing goes parent before child, siblings in order, so later elements
// cover earlier ones; root canvases are drawn by ascending sortingOrder (scene
// order breaks ties) and take pointer presses in the opposite order. A canvas
// below another canvas is drawn as part of it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/render/UiDrawList.h"

namespace zk {

class Graphic;
class World;
struct RaycastResult;

class Canvas : public Component {
    ZK_COMPONENT(Canvas, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("sortingOrder", sortingOrder);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
    }

    int sortingOrder = 0;
    Vector2 referenceResolution{1080, 1920};  ///< pixels; zero: use scaleFactor
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  ///< screen pixels per canvas unit without a reference resolution

    /// The scale applied by the last layout (screen pixels per canvas unit).
    float appliedScale() const { return appliedScale_; }
    /// The scale for a screen of that size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    /// No Canvas above it.
    bool isRootCanvas() const;

    /// A graphic in drawing order with what it inherits from above.
    struct Entry {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        float canvasScale;
    };

    /// Places a root canvas for a screen of that many pixels and lays out
    /// every rectangle below it, parent first.
    void Layout(int screenWidth, int screenHeight);
    /// The active graphics below this canvas in drawing order.
    void CollectGraphics(std::vector<Entry>& out) const;
    /// The canvas's graphics hit at a screen point, topmost last.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;

    /// A root canvas lays itself out as it enters the world, so elements made
    /// with it (a HUD taken from a pool mid-frame) have their screen places
    /// at once.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Active root canvases of a world in drawing order: by sortingOrder, then
    /// in scene order. Found among the enabled canvases, not by walking the
    /// scene; the list is reused, valid until the next call.
    static const std::vector<Canvas*>& RootCanvases(const World& world);
    /// Lays out every root canvas for the current screen (Screen::width/height).
    static void LayoutAll(const World& world);
    /// Lays out and draws every root canvas, in order, into list (cleared first).
    static void DrawAll(const World& world, UiDrawList& list);

private:
    float appliedScale_ = 1;
};

}  // namespace zk
