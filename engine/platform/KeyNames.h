#pragma once
// The keys' names as scripts and logs spell them ("Space", "LeftArrow",
// "Alpha1", "F12"), one table for every platform.
#include <string_view>

#include "engine/platform/PlatformEvent.h"

namespace zk {

class KeyNames {
public:
    /// Unknown for a name that is not one of ours.
    static KeyCode FromName(std::string_view name);
};

}  // namespace zk
