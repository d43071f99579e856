#pragma once
// Fills its object with a grid of GridCord cells copied from a template,
// centred on the origin (an even size of 10 runs from -5 to 4).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarvik {

class GridCord;

class GridLayout : public zk::Component {
    ZK_COMPONENT(GridLayout, zk::Component)
public:
    zk::Ref<GridCord> prefab;
    int32_t xSize = 10, ySize = 1, zSize = 10;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("prefab", prefab);
        v("xSize", xSize);
        v("ySize", ySize);
        v("zSize", zSize);
    }

    /// Replaces every child with xSize x ySize x zSize cells (x outermost).
    /// Sizes below 1 give no cells; the product is capped at kMaxCells.
    void SetPos();
    static constexpr int64_t kMaxCells = 100000;
};

}  // namespace zarvik
