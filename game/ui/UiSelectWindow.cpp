#include "game/ui/UiSelectWindow.h"

#include "game/app/ObjectsManager.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiSelectItem.h"

namespace zarvik {

void UiSelectWindow::StartLevel() {
    if (root) root->SetActive(false);
}

Routine UiSelectWindow::CoOpen(std::vector<std::any> itemsData,
                               std::function<void(const std::any&)> onSelect) {
    if (root) root->SetActive(true);
    // Items of an earlier opening go back to the pool, or a second opening
    // would show them beside the new ones.
    for (const zk::Ref<UiSelectItem>& item : items_)
        if (item && itemPool) itemPool->ReleaseItem(&item->gameObject());
    items_.clear();
    if (itemPool) {
        const float mid = 0.5f * static_cast<float>(itemsData.size()) - 0.5f;
        for (std::size_t i = 0; i < itemsData.size(); ++i) {
            std::any& data = itemsData[i];
            const zk::Vector3 at = itemSpacing * (static_cast<float>(i) - mid);
            auto* item = itemPool->SetLocal<UiSelectItem>("", at);
            if (!item) continue;
            // A new copy's rectangle lays itself out when it first wakes, on
            // activation; placed again after it, the layout keeps the place.
            item->transform().SetLocalPosition(at);
            item->Set(std::move(data));
            items_.push_back(item);
        }
    }
    zk::Ref<UiSelectItem> selected;
    open_ = true;
    while (open_) {
        for (const zk::Ref<UiSelectItem>& item : items_)
            if (item && item->button && item->button->justClicked) {
                open_ = false;
                selected = item;  // the last clicked in list order wins
            }
        co_yield nullptr;
    }
    if (root) root->SetActive(false);
    if (selected && onSelect) onSelect(selected->data);
}

ZK_COMPONENT_IMPL(UiSelectWindow)

}  // namespace zarvik
