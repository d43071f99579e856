#include "game/ui/UiScreenEdgeIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"

namespace zarvik {

UiScreenEdgeIndicator::Placement UiScreenEdgeIndicator::Place(const zk::Vector3& screen,
                                                              float width, float height) {
    Placement out;
    const bool inFront = screen.z > 0;
    if (inFront && screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height) {
        out.onScreen = true;
        out.point = {screen.x, screen.y};
        return out;
    }
    const zk::Vector2 centre{width * 0.5f, height * 0.5f};
    zk::Vector2 p{screen.x, screen.y};
    // Behind the camera the projection comes out mirrored through the centre:
    // a target behind and to the left lands on the right. Mirror it back so
    // the arrow points the way the player would turn.
    const float insetX = std::min(kInset, centre.x), insetY = std::min(kInset, centre.y);
    if (!inFront) {
        // ...and it may fall inside the screen: push it out along its
        // direction to the edge (straight behind reads as down, toward the
        // player's back).
        zk::Vector2 d = centre - p;
        if (d.magnitude() <= 0.00001f) d = {0, -1};
        const float hx = centre.x - insetX, hy = centre.y - insetY;
        const float sx = std::fabs(d.x) > 0 ? hx / std::fabs(d.x) : INFINITY;
        const float sy = std::fabs(d.y) > 0 ? hy / std::fabs(d.y) : INFINITY;
        const float s = std::min(sx, sy);
        p = centre + d * std::max(s, 1.0f);
    }
    out.point = {std::clamp(p.x, insetX, width - insetX), std::clamp(p.y, insetY, height - insetY)};
    const zk::Vector2 d = out.point - centre;
    const float deg = d.magnitude() > 0.00001f ? std::atan2(d.y, d.x) * zk::Mathf::Rad2Deg : 0;
    out.angle = deg + 90;
    return out;
}

void UiScreenEdgeIndicator::Start() {
    rectTransform_ = gameObject().GetComponent<zk::RectTransform>();
}

void UiScreenEdgeIndicator::Update() {
    if (!target) return;
    const CameraManageer* camera = Registries::camera;
    if (!camera) return;
    const zk::Vector3 screen = camera->WorldPositionToScreenPosition(target->position());
    const Placement at = Place(screen, static_cast<float>(zk::Screen::width()),
                               static_cast<float>(zk::Screen::height()));
    if (!root) return;
    if (autoShowHide) root->gameObject().SetActive(!at.onScreen);
    if (at.onScreen) return;
    const zk::Vector3 point{at.point.x, at.point.y, 0};
    root->SetLocalPosition(
        rectTransform_ ? camera->ScreenPointToCanvasOverlayLocalPosition(*rectTransform_, point)
                       : point);
    root->transform().SetLocalRotation(zk::Quaternion::Euler(0, 0, at.angle));
}

ZK_COMPONENT_IMPL(UiScreenEdgeIndicator)

}  // namespace zarvik
