#include "game/battle/Level.h"

namespace zarvik {
ZK_COMPONENT_IMPL(Level)
}  // namespace zarvik
