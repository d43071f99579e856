/*
 * Registers the audio component type and the ".wav" asset loader after running the core module's
 * registration. A RegistrationPass keyed on this function makes a repeated call return early.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Log.h"
#include "engine/core/RegistrationPass.h"

namespace zk {

void RegisterAudioModule() {
    RegistrationPass pass(RegisterAudioModule);
    if (pass.ranBefore()) return;
    RegisterCoreModule();
    ComponentRegistry::Register<AudioSource>();
    Assets::RegisterLoader<AudioClip>({".wav"},
                                      [](const std::filesystem::path& file,
                                         const std::string& name) -> std::shared_ptr<AudioClip> {
                                          std::string error;
                                          // LoadWav reports failure as a null clip plus a reason.
                                          // The reason is logged with the asset name, and the null
                                          // goes on to the caller.
                                          auto clip = AudioClip::LoadWav(file.string(), &error);
                                          if (!clip)
                                              Log::Error("[AudioClip.Load] " + name + ": " + error);
                                          return clip;
                                      });
}

}  // namespace zk
