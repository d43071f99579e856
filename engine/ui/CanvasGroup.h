#pragma once
// Fades a whole UI subtree (alpha multiplies down the hierarchy) and can take
// it out of pointer raycasts, e.g. a panel that is fading out.
#include "engine/core/Component.h"

namespace zk {

class CanvasGroup : public Component {
    ZK_COMPONENT(CanvasGroup, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("alpha", alpha);
        v("blocksRaycasts", blocksRaycasts);
    }

    float alpha = 1;             ///< 0..1
    bool blocksRaycasts = true;  ///< false: graphics below take no presses
};

}  // namespace zk
