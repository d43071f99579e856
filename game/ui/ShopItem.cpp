/*
 * Keeps a copy of the offer and writes it to whichever widgets are assigned.
 */
#include "game/ui/ShopItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zarvik {

void ShopItem::Set(const ShopItemData& itemData) {
    data_ = itemData;
    if (nameText) nameText->SetText(data_.name);
    if (messageText) messageText->SetText(data_.message);
    if (priceText) priceText->SetText(std::to_string(data_.price));
    // An empty icon name leaves the image's current texture in place.
    if (iconImage && !data_.icon.empty()) iconImage->SetTexture(data_.icon);
}

ZK_COMPONENT_IMPL(ShopItem)

}  // namespace zarvik
