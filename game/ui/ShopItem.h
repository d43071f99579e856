#pragma once
// One row of the shop window: keeps its offer and shows it in its texts.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ShopItemData.h"

namespace zarvik {

class ShopItem : public zk::Component {
    ZK_COMPONENT(ShopItem, zk::Component)
public:
    zk::Ref<zk::Text> nameText, messageText, priceText;
    zk::Ref<zk::ui::Image> iconImage;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("nameText", nameText);
        v("messageText", messageText);
        v("priceText", priceText);
        v("iconImage", iconImage);
    }

    void Set(const ShopItemData& itemData);
    const ShopItemData& data() const { return data_; }

private:
    ShopItemData data_;
};

}  // namespace zarvik
