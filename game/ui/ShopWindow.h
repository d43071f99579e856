#pragma once
// A developer's test of the shop: the S key (desktop only) fills the list
// with ten default offers and opens the window until its close button is
// clicked. Rows are copies of `prefab` under `prefabRoot`, stacked
// `rowSpacing` apart from its top (the canvas has no layout groups).
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/app/ManualCoroutine.h"
#include "game/ui/ShopItem.h"
#include "game/ui/ShopItemData.h"
#include "game/ui/UiButton.h"

namespace zarvik {

class ShopWindow : public zk::Component {
    ZK_COMPONENT(ShopWindow, zk::Component)
public:
    zk::Ref<zk::GameObject> root;
    zk::Ref<ShopItem> prefab;
    zk::Ref<zk::Transform> prefabRoot;  ///< the list's parent
    zk::Ref<UiButton> closeButton;
    zk::Vector3 rowSpacing{0, -110, 0};  ///< canvas units from one row to the next

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("prefab", prefab);
        v("prefabRoot", prefabRoot);
        v("closeButton", closeButton);
        v("rowSpacing", rowSpacing);
    }

    /// Opens the window on these offers (what the S key does with ten).
    void Open(std::vector<ShopItemData> data);
    bool open() const { return co_.has_value(); }
    const std::vector<zk::Ref<ShopItem>>& items() const { return items_; }

    void Update() override;

private:
    Routine CoOpen(std::vector<ShopItemData> data);

    std::vector<zk::Ref<ShopItem>> items_;
    std::optional<ManualCoroutine> co_;
};

}  // namespace zarvik
