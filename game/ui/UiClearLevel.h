#pragma once
// The panel shown two seconds into a won level.
#include "engine/core/GameObject.h"

namespace zarvik {

class UiClearLevel : public zk::Component {
    ZK_COMPONENT(UiClearLevel, zk::Component)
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
