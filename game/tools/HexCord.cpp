/*
 * Maps hexagon cells to local positions, names them through GridCord::CellName and tests adjacency
 * by index differences.
 */
#include "game/tools/HexCord.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/tools/GridCord.h"

namespace zarvik {

ZK_COMPONENT_IMPL(HexCord)

zk::Vector3 HexCord::GetPos(int32_t cx, int32_t cy, int32_t cz) {
    x = cx;
    y = cy;
    z = cz;
    // 1.7320508 is the square root of 3. With radius 0.5 an x step is 0.433 and a row step 0.75,
    // so row neighbours, two steps apart, are 0.866 apart.
    return {radius * 1.7320508f * 0.5f * static_cast<float>(cx), height * static_cast<float>(cy),
            radius * 3 * 0.5f * static_cast<float>(cz)};
}

void HexCord::SetPos(int32_t cx, int32_t cy, int32_t cz) {
    transform().SetLocalPosition(GetPos(cx, cy, cz));
    const std::string name = GridCord::CellName(x, y, z, setNameX, setNameY, setNameZ);
    if (!name.empty()) gameObject().SetName(name);
}

bool HexCord::AdjacentXZ(const HexCord& target) const {
    // Widened to 64 bits so that distant int32 indices cannot overflow the subtraction.
    const int64_t dx = std::llabs(int64_t{target.x} - x);
    const int64_t dz = std::llabs(int64_t{target.z} - z);
    if (dz == 0) return dx == 2;
    if (dz == 1) return dx == 1;
    return false;
}

}  // namespace zarvik
