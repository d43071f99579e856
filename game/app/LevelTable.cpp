#include "game/app/LevelTable.h"

namespace zarvik {
ZK_COMPONENT_IMPL(LevelTable)
}  // namespace zarvik
