#pragma once
// A prefab asset: an object tree built once from its JSON file and kept
// outside any world as a template. World::Instantiate copies it.
#include <memory>

#include "engine/core/Component.h"

namespace zk {

struct Prefab {
    std::unique_ptr<GameObject> root;
};

}  // namespace zk
