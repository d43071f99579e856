/*
 * Rebuilds the grid: it destroys the old children, checks the template and sizes, then
 * instantiates the cells and lets GridCord::SetPos place and name each.
 */
#include "game/tools/GridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/tools/GridCord.h"

namespace zarvik {

ZK_COMPONENT_IMPL(GridLayout)

void GridLayout::SetPos() {
    zk::World* w = world();
    if (!w) return;
    for (int i = 0; i < transform().childCount(); ++i)
        w->Destroy(&transform().GetChild(i)->gameObject());
    // The old children are already given up here, so a missing template or a refused size leaves
    // no grid.
    if (!prefab || xSize < 1 || ySize < 1 || zSize < 1) return;
    if (int64_t{xSize} * ySize * zSize > kMaxCells) {
        zk::Log::Error("[GridLayout.SetPos] " + std::to_string(xSize) + " x " +
                       std::to_string(ySize) + " x " + std::to_string(zSize) +
                       " cells is more than the grid allows");
        return;
    }
    for (int32_t i = 0; i < xSize; ++i)
        for (int32_t j = 0; j < ySize; ++j)
            for (int32_t k = 0; k < zSize; ++k) {
                GridCord* cell = w->Instantiate(*prefab, &transform());
                if (!cell) continue;
                // Integer division makes an odd size symmetric: 5 runs from -2 to 2. The cells
                // take world positions, so this object's own position does not shift them.
                cell->x = i - xSize / 2;
                cell->y = j - ySize / 2;
                cell->z = k - zSize / 2;
                cell->SetPos();
            }
}

}  // namespace zarvik
