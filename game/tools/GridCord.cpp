/*
 * Scales cell indices by gridSize into a world position and joins the chosen ones into a name;
 * HexCord shares CellName.
 */
#include "game/tools/GridCord.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace zarvik {

ZK_COMPONENT_IMPL(GridCord)

zk::Vector3 GridCord::GetPos(int32_t cx, int32_t cy, int32_t cz) const {
    return {gridSize.x * static_cast<float>(cx), gridSize.y * static_cast<float>(cy),
            gridSize.z * static_cast<float>(cz)};
}

void GridCord::SetPos() {
    transform().SetPosition(GetPos(x, y, z));
    const std::string name = CellName(x, y, z, setNameX, setNameY, setNameZ);
    // With no flag set the object keeps its present name.
    if (!name.empty()) gameObject().SetName(name);
}

std::string GridCord::CellName(int32_t cx, int32_t cy, int32_t cz, bool useX, bool useY,
                               bool useZ) {
    std::string name;
    auto add = [&](int32_t value) {
        // The separator depends on what is already there, so x = 3 and z = -1 without y give "3,
        // -1".
        if (!name.empty()) name += ", ";
        name += std::to_string(value);
    };
    if (useX) add(cx);
    if (useY) add(cy);
    if (useZ) add(cz);
    return name;
}

}  // namespace zarvik
