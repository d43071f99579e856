/*
 * Runs the window as one coroutine that builds the rows, waits for the close click and hides the
 * root. Update advances it once per call and drops it when it ends, which is what open() reports.
 */
#include "game/ui/ShopWindow.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/ui/ShopItem.h"
#include "game/ui/UiButton.h"

namespace zarvik {

void ShopWindow::Open(std::vector<ShopItemData> data) {
    co_.reset();
    co_.emplace(CoOpen(std::move(data)), true);
}

// Takes the offers by value so the coroutine owns them, whatever happens to the caller's vector.
Routine ShopWindow::CoOpen(std::vector<ShopItemData> data) {
    if (root) root->SetActive(true);
    zk::World* w = world();
    if (prefabRoot && w) {
        // Counts down so that removing a child cannot shift the ones still to be visited.
        for (int i = prefabRoot->childCount() - 1; i >= 0; --i)
            w->Destroy(&prefabRoot->GetChild(i)->gameObject());
    }
    items_.clear();
    if (prefab && prefabRoot && w) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            zk::GameObject* copy = w->Instantiate(prefab->gameObject(), prefabRoot.get());
            auto* item = copy ? copy->GetComponent<ShopItem>() : nullptr;
            if (!item) continue;
            copy->SetActive(true);
            copy->transform().SetLocalPosition(rowSpacing * static_cast<float>(i));
            item->Set(data[i]);
            items_.push_back(item);
        }
    }
    while (!(closeButton && closeButton->justClicked)) co_yield nullptr;
    if (root) root->SetActive(false);
}

void ShopWindow::Update() {
    if (zk::Input::GetKeyDown(zk::KeyCode::S)) {
        Open(std::vector<ShopItemData>(10));  // its first step runs here
        // Returns so the new coroutine is not advanced twice in one update.
        return;
    }
    if (co_ && !co_->MoveNext()) co_.reset();
}

ZK_COMPONENT_IMPL(ShopWindow)

}  // namespace zarvik
