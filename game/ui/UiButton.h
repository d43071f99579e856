#pragma once
// A press-tinted HUD control that reports, instead of calling back, one-frame
// flags the level and windows poll: justDown, justUp, justClicked (each seen
// by every update of the frame its event arrived in) and the held state.
// Its graphics fade toward half brightness over 0.15 s while held and back
// when released, on unscaled time (the settings window stops game time).
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace zk {
class Graphic;
}

namespace zarvik {

class UiButton : public zk::Component,
                 public zk::IPointerDownHandler,
                 public zk::IPointerUpHandler,
                 public zk::IPointerClickHandler {
    ZK_COMPONENT(UiButton, zk::Component)
public:
    std::vector<zk::Ref<zk::Graphic>> targetGraphics;
    std::any value;  // a payload slot for the owner
    bool justClicked = false;
    bool justDown = false;
    bool justUp = false;
    bool down = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("targetGraphics", targetGraphics);
    }

    // Pointer events, delivered by the UI event system.
    void OnPointerDown(zk::PointerEventData& eventData) override;
    void OnPointerUp(zk::PointerEventData& eventData) override;
    void OnPointerClick(zk::PointerEventData& eventData) override;

    /// The tint factor currently applied to the graphics.
    const zk::Color& tint() const { return color_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ClearFlags();

    float time_ = 0;  // unscaled seconds since the last press or release
    zk::Color color_ = zk::Color::white();
    zk::Color fromColor_ = zk::Color::white();
    zk::Color toColor_ = zk::Color::white();
    std::vector<zk::Color> originalColors_;
    bool captured_ = false;
};

}  // namespace zarvik
