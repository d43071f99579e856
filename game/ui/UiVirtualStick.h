#pragma once
// The floating stick: it appears where the finger goes down (on no button),
// its knob follows the finger's offset from there up to `maxLen`, and the
// offset is published normalised to 0..1, in screen axes (xy) and laid onto
// the ground plane (xz). The first frame of a press always reads zero.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zk {
class RectTransform;
}

namespace zarvik {

class UiVirtualStick : public zk::Component {
    ZK_COMPONENT(UiVirtualStick, zk::Component)
public:
    zk::Ref<zk::RectTransform> root;    // while its object is inactive the stick is idle
    zk::Ref<zk::RectTransform> uiRoot;  // the visible stick, shown while held
    zk::Ref<zk::RectTransform> bg;
    zk::Ref<zk::RectTransform> fg;  // the knob
    float maxLen = 64;              // canvas units
    zk::Vector3 xy{};
    zk::Vector3 xz{};

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("uiRoot", uiRoot);
        v("bg", bg);
        v("fg", fg);
        v("maxLen", maxLen);
    }

    void Update() override;
    /// The knob offset for a finger at `local` (canvas units from the press
    /// point): moves the knob and sets xy and xz.
    void ApplyOffset(const zk::Vector3& local);
};

}  // namespace zarvik
