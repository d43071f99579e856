#pragma once
// A cell on a hexagonal grid whose rows (same z) number their hexagons by
// even steps of x, stacked in layers of `height`.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class HexCord : public zk::Component {
    ZK_COMPONENT(HexCord, zk::Component)
public:
    int32_t x = 0, y = 0, z = 0;
    float radius = 0.5f;  // m, the hexagon's circumradius
    float height = 0.1f;  // m per layer
    bool setNameX = false, setNameY = false, setNameZ = false;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("x", x);
        v("y", y);
        v("z", z);
        v("radius", radius);
        v("height", height);
        v("setNameX", setNameX);
        v("setNameY", setNameY);
        v("setNameZ", setNameZ);
    }

    /// Stores the cell and returns its position.
    zk::Vector3 GetPos(int32_t cx, int32_t cy, int32_t cz);
    /// Stores the cell, moves the object there (local) and names it.
    void SetPos(int32_t cx, int32_t cy, int32_t cz);
    /// Neighbours in the horizontal plane (the layer is not considered).
    bool AdjacentXZ(const HexCord& target) const;
};

}  // namespace zarvik
