/*
 * Registers the game's sound and vibration components, after the engine modules and app types they
 * build on.
 */
#include "game/audio/AudioComponents.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "game/app/AppTypes.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/audio/ZarvikSoundMaterial.h"

namespace zarvik {

void RegisterAudioComponents() {
    zk::RegistrationPass pass(RegisterAudioComponents);
    // A repeated call ends here, before any registration, so other modules can call this function
    // as a dependency in the same way as the calls below.
    if (pass.ranBefore()) return;
    zk::RegisterAudioModule();
    zk::RegisterCoreModule();
    RegisterAppTypes();
    zk::ComponentRegistry::Register<SoundManager>();
    zk::ComponentRegistry::Register<ZarvikSoundManager>();
    zk::ComponentRegistry::Register<ZarvikSoundMaterial>();
    zk::ComponentRegistry::Register<VibrationManager>();
}

}  // namespace zarvik
