#pragma once
// A small overlay built in code for the UI tests: a root canvas at scale 1 on
// a 540 x 960 screen, and helpers to add rectangles below it.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace zk::test {

struct UiTestScene {
    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    explicit UiTestScene(float scale = 1, int width = 540, int height = 960) {
        Screen::ResetResolution();
        Screen::SetNativeSize(width, height);
        canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {0, 0};
        canvas->scaleFactor = scale;
        Canvas::LayoutAll(world);
    }

    /// A fixed-size element pinned to a point of its parent (anchor = pivot =
    /// (0.5, 0.5) unless given).
    RectTransform* AddRect(const char* name, Transform* parent, Vector2 anchoredPosition,
                           Vector2 size, Vector2 anchor = {0.5f, 0.5f},
                           Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = world.CreateGameObject(name, parent ? parent : &canvasObject->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    Image* AddImage(const char* name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                    Color color = Color::white()) {
        RectTransform* rt = AddRect(name, parent, anchoredPosition, size);
        auto* image = rt->gameObject().AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
};

}  // namespace zk::test
