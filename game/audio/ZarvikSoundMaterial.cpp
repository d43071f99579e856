#include "game/audio/ZarvikSoundMaterial.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikSoundMaterial)

}  // namespace zarvik
