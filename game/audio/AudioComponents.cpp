#include "game/audio/AudioComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/audio/ZarvikSoundMaterial.h"

namespace zarvik {

void RegisterAudioComponents() {
    zk::ComponentRegistry::Register<SoundManager>();
    zk::ComponentRegistry::Register<ZarvikSoundManager>();
    zk::ComponentRegistry::Register<ZarvikSoundMaterial>();
    zk::ComponentRegistry::Register<VibrationManager>();
}

}  // namespace zarvik
