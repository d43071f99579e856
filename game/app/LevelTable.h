#pragma once
// The ordered list of level asset names; play runs through it and starts over.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace zarvik {

class LevelTable : public zk::Component {
    ZK_COMPONENT(LevelTable, zk::Component)
public:
    std::vector<std::string> levelNames;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("levelNames", levelNames);
    }
};

}  // namespace zarvik
