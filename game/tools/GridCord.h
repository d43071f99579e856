#pragma once
// An integer cell on a square grid: places its object at the cell and names
// it by the chosen indices ("3, -1", "2", ...).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class GridCord : public zk::Component {
    ZK_COMPONENT(GridCord, zk::Component)
public:
    int32_t x = 0, y = 0, z = 0;
    bool setNameX = false, setNameY = false, setNameZ = false;
    zk::Vector3 gridSize{1, 1, 1};  // m per cell on each axis

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("x", x);
        v("y", y);
        v("z", z);
        v("setNameX", setNameX);
        v("setNameY", setNameY);
        v("setNameZ", setNameZ);
        v("gridSize", gridSize);
    }

    zk::Vector3 GetPos(int32_t cx, int32_t cy, int32_t cz) const;
    /// World position to the cell, and the object's name from the flags.
    void SetPos();

    /// "x, y, z" of the selected indices in that order; empty when none is.
    static std::string CellName(int32_t cx, int32_t cy, int32_t cz, bool useX, bool useY,
                                bool useZ);
};

}  // namespace zarvik
