#pragma once
// The HUD's retry button; `root` is kept for layout data and not read.
#include "engine/core/Component.h"
#include "game/ui/UiButton.h"

namespace zarvik {

class UiRetryButton : public UiButton {
    ZK_COMPONENT(UiRetryButton, UiButton)
public:
    zk::Ref<zk::GameObject> root;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
    }
};

}  // namespace zarvik
