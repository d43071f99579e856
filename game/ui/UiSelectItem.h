#pragma once
// One choice of a UiSelectWindow: a button with an icon and the caller's
// data, handed back when this one is picked.
#include <any>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/UiButton.h"

namespace zarvik {

class UiSelectItem : public zk::Component {
    ZK_COMPONENT(UiSelectItem, zk::Component)
public:
    zk::Ref<UiButton> button;
    zk::Ref<zk::ui::Image> iconImage;
    std::any data;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root_);
        v("button", button);
        v("iconImage", iconImage);
    }

    void Set(std::any itemData) { data = std::move(itemData); }

private:
    zk::Ref<zk::GameObject> root_;
};

}  // namespace zarvik
