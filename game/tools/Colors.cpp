/*
 * Picks a palette colour; with three entries, index -4 leaves remainder -1, and adding 3 gives 2,
 * the last.
 */
#include "game/tools/Colors.h"

#include "engine/core/GameObject.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Colors)

zk::Color Colors::GetColor(int32_t index) const {
    if (colors.empty()) return {1, 1, 1, 1};
    const int64_t n = static_cast<int64_t>(colors.size());
    const int64_t i = ((int64_t{index} % n) + n) % n;
    return colors[static_cast<size_t>(i)];
}

}  // namespace zarvik
