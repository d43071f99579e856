#pragma once
// Small helpers that build the local SDKs' overlays in code: a screen canvas
// drawn above the game, rectangles anchored in their parent, filled images,
// labels and click targets. Sizes are canvas units of a 1080 x 1920 layout.
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace zk {
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace zk
namespace zk::ui {
class Image;
}

namespace zarvik {

class OverlayBuilder {
public:
    /// A root canvas under parent, drawn in sortingOrder among the others.
    static zk::GameObject* Canvas(zk::GameObject& parent, const std::string& name,
                                  int sortingOrder);
    /// A child rectangle: anchors, pivot, size (canvas units) and position.
    static zk::GameObject* Rect(zk::GameObject& parent, const std::string& name,
                                zk::Vector2 anchorMin, zk::Vector2 anchorMax, zk::Vector2 pivot,
                                zk::Vector2 size, zk::Vector2 position = {});
    /// A rectangle stretched over its whole parent.
    static zk::GameObject* Fill(zk::GameObject& parent, const std::string& name);
    static zk::ui::Image* AddImage(zk::GameObject& go, const zk::Color& color,
                                   float cornerRadius = 0, bool raycastTarget = false);
    static zk::Text* AddText(zk::GameObject& go, const std::string& text, int fontSize,
                             zk::TextAnchor alignment, const zk::Color& color, bool bold = false);
    /// A rounded button with a centred label that runs onClick when clicked.
    static zk::GameObject* Button(zk::GameObject& parent, const std::string& name,
                                  const std::string& label, zk::Vector2 anchor, zk::Vector2 pivot,
                                  zk::Vector2 size, zk::Vector2 position, const zk::Color& fill,
                                  const zk::Color& labelColor, int fontSize,
                                  std::function<void()> onClick);
};

}  // namespace zarvik
