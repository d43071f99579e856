#pragma once
// The offline notice. Open() shows it and checks, at once and then once per
// frame, whether the device reports a network; while it does not, the window
// stays up (blocking the way to an interstitial) with its icon vanishing for
// about 0.1 s every 3 s. With a network, Open() shows and hides it within the
// call, so the window is never seen. Runs on unscaled time.
#include "engine/core/Component.h"

namespace zk::ui {
class Image;
}

namespace zarvik {

class UiNetworkWindow : public zk::Component {
    ZK_COMPONENT(UiNetworkWindow, zk::Component)
public:
    zk::Ref<zk::GameObject> root;
    zk::Ref<zk::ui::Image> icon;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("icon", icon);
    }

    /// True while the window shows.
    bool opened() const { return opened_; }

    void Init();
    void Open();

    void Update() override;
    void OnDisable() override;

private:
    /// One step of the offline check; false once a network is reported.
    bool Step();

    bool opened_ = false;
    bool running_ = false;
    float clock_ = 0;  // unscaled seconds since Open
    int openFrame_ = -1;
};

}  // namespace zarvik
