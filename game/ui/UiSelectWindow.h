#pragma once
// A pick-one window: one item per data entry, taken from the window's own
// pool and laid out in a row `itemSpacing` apart, centred on the pool (the
// canvas has no layout groups); the routine ends the frame after a button is clicked, hides the
// window and hands the picked item's data to the caller. The owner steps
// the routine once per frame (a ManualCoroutine).
#include <any>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Routine.h"
#include "game/ui/UiSelectItem.h"

namespace zarvik {

class UiSelectWindow : public zk::Component {
    ZK_COMPONENT(UiSelectWindow, zk::Component)
public:
    zk::Ref<zk::GameObject> root;
    zk::Ref<ObjectsManager> itemPool;    ///< holds the item template, named ""
    zk::Vector3 itemSpacing{260, 0, 0};  ///< canvas units from one item to the next

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("itemPool", itemPool);
        v("itemSpacing", itemSpacing);
    }

    void StartLevel();
    Routine CoOpen(std::vector<std::any> itemsData, std::function<void(const std::any&)> onSelect);

    bool open() const { return open_; }
    const std::vector<zk::Ref<UiSelectItem>>& items() const { return items_; }

private:
    std::vector<zk::Ref<UiSelectItem>> items_;
    bool open_ = false;
};

}  // namespace zarvik
