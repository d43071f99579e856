/*
 * Expands the component macro for a type without behaviour.
 */
#include "game/audio/ZarvikSoundMaterial.h"

#include "engine/core/GameObject.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikSoundMaterial)

}  // namespace zarvik
