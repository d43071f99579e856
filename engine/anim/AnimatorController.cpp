/*
 * Finds a state by exact name; among duplicates the first in order wins.
 */
#include "engine/anim/AnimatorController.h"

namespace zk {

int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

}  // namespace zk
