/*
 * Creates the objects of the in-game overlays in code. Canvas makes a root, Rect adds a placed
 * child, and Fill and Button build on Rect, while AddImage and AddText put a graphic on an object
 * that already exists. No state is kept between calls; each new object is created in its parent's
 * world, under the parent's transform.
 */
#include "game/services/sdk/OverlayBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/sdk/ClickAction.h"

namespace zarvik {

zk::GameObject* OverlayBuilder::Canvas(zk::GameObject& parent, const std::string& name,
                                       int sortingOrder) {
    zk::GameObject* go = parent.world()->CreateGameObject(name, &parent.transform());
    go->AddComponent<zk::RectTransform>();
    auto* canvas = go->AddComponent<zk::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Sizes and positions given to the other helpers are in units of this layout, not in screen
    // pixels.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    return go;
}

// With both anchors at one point, size is the object's own width and height. With the anchors
// apart it is added to the span between them, which is why Fill passes zero.
zk::GameObject* OverlayBuilder::Rect(zk::GameObject& parent, const std::string& name,
                                     zk::Vector2 anchorMin, zk::Vector2 anchorMax,
                                     zk::Vector2 pivot, zk::Vector2 size, zk::Vector2 position) {
    zk::GameObject* go = parent.world()->CreateGameObject(name, &parent.transform());
    auto* rt = go->AddComponent<zk::RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

zk::GameObject* OverlayBuilder::Fill(zk::GameObject& parent, const std::string& name) {
    return Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
}

zk::ui::Image* OverlayBuilder::AddImage(zk::GameObject& go, const zk::Color& color,
                                        float cornerRadius, bool raycastTarget) {
    auto* image = go.AddComponent<zk::Image>();
    image->SetColor(color);
    // Half the side turns a square into a circle, as the audio-ad icon does with 75 on a side of
    // 150.
    image->SetCornerRadius(cornerRadius);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

zk::Text* OverlayBuilder::AddText(zk::GameObject& go, const std::string& text, int fontSize,
                                  zk::TextAnchor alignment, const zk::Color& color, bool bold) {
    auto* label = go.AddComponent<zk::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(color);
    label->SetFontStyle(bold ? zk::FontStyle::Bold : zk::FontStyle::Normal);
    // Labels let clicks through, so pressing a button's caption still reaches the button's image
    // underneath.
    label->SetRaycastTarget(false);
    return label;
}

zk::GameObject* OverlayBuilder::Button(zk::GameObject& parent, const std::string& name,
                                       const std::string& label, zk::Vector2 anchor,
                                       zk::Vector2 pivot, zk::Vector2 size, zk::Vector2 position,
                                       const zk::Color& fill, const zk::Color& labelColor,
                                       int fontSize, std::function<void()> onClick) {
    zk::GameObject* go = Rect(parent, name, anchor, anchor, pivot, size, position);
    // The corner radius follows the height: a button 110 high gets 27.5. The image must be a
    // raycast target for the ClickAction to receive clicks.
    AddImage(*go, fill, size.y * 0.25f, true);
    go->AddComponent<ClickAction>()->onClick = std::move(onClick);
    // The caption goes on a child that fills the button, since the button object already carries
    // the image.
    zk::GameObject* text = Fill(*go, "Text");
    AddText(*text, label, fontSize, zk::TextAnchor::MiddleCenter, labelColor, true);
    return go;
}

}  // namespace zarvik
