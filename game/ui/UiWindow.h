#pragma once
// A generic window: CoOpen shows it and waits, frame by frame, for its close
// button. The HUD itself does not use it.
#include "engine/core/Component.h"
#include "game/app/Routine.h"

namespace zarvik {

class UiButton;

class UiWindow : public zk::Component {
    ZK_COMPONENT(UiWindow, zk::Component)
public:
    zk::Ref<zk::Transform> root;
    zk::Ref<UiButton> closeButton;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("closeButton", closeButton);
    }

    /// Shows the window, waits for a click on the close button, hides it.
    Routine CoOpen();

    void OnEnable() override;
};

}  // namespace zarvik
