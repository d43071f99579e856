/*
 * Expands the component macro for ZarvikCameraTarget, which declares no fields.
 */
#include "game/battle/ZarvikCameraTarget.h"

#include "engine/core/GameObject.h"

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikCameraTarget)
}  // namespace zarvik
