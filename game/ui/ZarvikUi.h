#pragma once
// The HUD of one level, taken from the pool at level start: the level
// number, the stick, the retry and settings buttons, the settings window,
// the clear and fail panels, the offline notice, a header and the first
// level's dragging hint. The level polls
// it; nothing here calls back. The four "ad" switches only act in --dev and
// prepare clean screens for promotional footage.
#include "engine/core/Component.h"

namespace zarvik {

class UiLevelText;
class UiVirtualStick;
class UiButton;
class UiSettingWindow;
class UiClearLevel;
class UiDragHint;
class UiFailLevel;
class UiNetworkWindow;

class ZarvikUi : public zk::Component {
    ZK_COMPONENT(ZarvikUi, zk::Component)
public:
    zk::Ref<UiLevelText> levelText;
    zk::Ref<UiVirtualStick> stick;
    zk::Ref<UiButton> retryButton;
    zk::Ref<UiButton> settingButton;
    zk::Ref<UiSettingWindow> settingWindow;
    zk::Ref<UiClearLevel> clearLevel;
    zk::Ref<UiFailLevel> failLevel;
    zk::Ref<UiNetworkWindow> networkWindow;
    zk::Ref<zk::Transform> header;
    zk::Ref<UiDragHint> dragHint;  ///< the first level's dragging hand
    bool adHideHeader = false;
    bool adHideStick = false;
    bool adHideClearLevel = false;
    bool adShowHeader = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("levelText", levelText);
        v("stick", stick);
        v("retryButton", retryButton);
        v("settingButton", settingButton);
        v("settingWindow", settingWindow);
        v("clearLevel", clearLevel);
        v("failLevel", failLevel);
        v("networkWindow", networkWindow);
        v("header", header);
        v("dragHint", dragHint);
        v("adHideHeader", adHideHeader);
        v("adHideStick", adHideStick);
        v("adHideClearLevel", adHideClearLevel);
        v("adShowHeader", adShowHeader);
    }

    /// At level start; `taps`: the player moves by tapping, so the stick is
    /// switched off and the hint shows tapping.
    void Init(bool taps = false);
};

}  // namespace zarvik
