#pragma once
// The settings window: sound and vibration switches (saved at once), a
// credits panel, and a close button. While it is open game time and physics
// stand still (time scale 0, physics on scripted stepping); closing restores
// the exact time scale that was in force, slow motion included. Its own
// animation runs on unscaled time.
#include "engine/core/Component.h"
#include "game/app/IntState.h"

namespace zk {
class RectTransform;
}

namespace zarvik {

class UiButton;

class UiSettingWindow : public zk::Component {
    ZK_COMPONENT(UiSettingWindow, zk::Component)
public:
    enum class StateEnum { Null = 0, OpenTween = 1, Open = 2, Close = 3 };

    bool isOpen = false;
    zk::Ref<zk::Transform> root;
    zk::Ref<zk::RectTransform> scaleRoot;
    zk::Ref<UiButton> soundButton;
    zk::Ref<UiButton> vibrationButton;
    zk::Ref<UiButton> closeButton;
    zk::Ref<UiButton> creditButton;
    zk::Ref<zk::RectTransform> creditRoot;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("scaleRoot", scaleRoot);
        v("soundButton", soundButton);
        v("vibrationButton", vibrationButton);
        v("closeButton", closeButton);
        v("creditButton", creditButton);
        v("creditRoot", creditRoot);
    }

    void Open();

    StateEnum state() const { return static_cast<StateEnum>(state_.state()); }
    float prevTimeScale() const { return prevTimeScale_; }

    /// The opening ease (out with overshoot) at p in 0..1.
    static float OpenScale(float p);
    /// Writes "Sound: on/off" and "Vibration: on/off" from the user record.
    void RefreshLabels();

    void OnEnable() override;
    void Update() override;

private:
    float prevTimeScale_ = 1;
    IntState state_;
};

}  // namespace zarvik
