#pragma once
// One offer of the shop window, as plain data.
#include <cstdint>
#include <string>

namespace zarvik {

struct ShopItemData {
    std::string icon;  ///< texture asset name; empty for none
    std::string name = "Item Name";
    std::string message = "1.0 > 2.0";
    std::int32_t price = 100;
    std::int32_t value = 0;
};

}  // namespace zarvik
