#include "game/battle/LevelScript.h"

namespace zarvik {
ZK_COMPONENT_IMPL(LevelScript)
}  // namespace zarvik
