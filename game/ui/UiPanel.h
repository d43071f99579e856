#pragma once
// A result panel of the HUD: hidden when the level starts, shown by Open.
// The clear and fail panels are this, under their own names.
#include "engine/core/GameObject.h"

namespace zarvik {

class UiPanel : public zk::Component {
    ZK_COMPONENT(UiPanel, zk::Component)
public:
    zk::Ref<zk::GameObject> root;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
    }

    /// Hides the panel at level start.
    void StartLevel() {
        if (root) root->SetActive(false);
    }
    void Open() {
        if (root) root->SetActive(true);
    }
    bool isOpen() const { return root && root->activeSelf(); }
};

}  // namespace zarvik
