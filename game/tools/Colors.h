#pragma once
// A palette: colours picked by index, wrapping around its length both ways.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace zarvik {

class Colors : public zk::Component {
    ZK_COMPONENT(Colors, zk::Component)
public:
    std::vector<zk::Color> colors;
    int32_t type_ = 0;  // palette kind chosen when authoring, not read

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("colors", colors);
        v("type", type_);
    }

    /// colors[index mod length], the modulo taken positive (-1 is the last);
    /// white for an empty palette.
    zk::Color GetColor(int32_t index) const;
};

}  // namespace zarvik
