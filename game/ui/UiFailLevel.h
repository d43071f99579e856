#pragma once
// The panel shown one second into a lost level when an interstitial is due.
#include "engine/core/GameObject.h"

namespace zarvik {

class UiFailLevel : public zk::Component {
    ZK_COMPONENT(UiFailLevel, zk::Component)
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
