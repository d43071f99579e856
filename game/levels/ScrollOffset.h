#pragma once
// A texture offset moved by `step` and wrapped into [0, 1): the texture tiles,
// so the picture is the same and the number stays small.
#include <cmath>

#include "engine/math/Vector2.h"

namespace zarvik {

inline zk::Vector2 ScrollOffset(const zk::Vector2& offset, const zk::Vector2& step) {
    const float x = offset.x + step.x, y = offset.y + step.y;
    return {x - std::floor(x), y - std::floor(y)};
}

}  // namespace zarvik
