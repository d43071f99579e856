/*
 * Registers the service managers and the local SDKs' overlay parts as components, so that scenes
 * can create them. The one function opens a registration pass under its own name, leaves if that
 * pass has already run, then registers the engine modules and app types before the service types
 * themselves.
 */
#include "game/services/ServiceTypes.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/ui/UiModule.h"
#include "game/app/AppTypes.h"
#include "game/services/ByteBrewManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/OdeeoManager.h"
#include "game/services/ReviewManager.h"
#include "game/services/sdk/ClickAction.h"
#include "game/services/sdk/LocalAdScreen.h"
#include "game/services/sdk/LocalAudioAdIcon.h"
#include "game/services/sdk/LocalReviewDialog.h"
#include "game/services/sdk/StarGraphic.h"

namespace zarvik {

void RegisterServiceTypes() {
    zk::RegistrationPass pass(RegisterServiceTypes);
    // When the pass reports an earlier run, nothing below is repeated, so several callers may each
    // ask for these types without coordinating who goes first.
    if (pass.ranBefore()) return;
    zk::RegisterAudioModule();
    zk::RegisterCoreModule();
    zk::RegisterUiModule();
    RegisterAppTypes();
    using zk::ComponentRegistry;
    ComponentRegistry::Register<FirebaseManager>();
    ComponentRegistry::Register<ByteBrewManager>();
    ComponentRegistry::Register<MaxSdkManager>();
    ComponentRegistry::Register<OdeeoManager>();
    ComponentRegistry::Register<ReviewManager>();
    ComponentRegistry::Register<ClickAction>();
    ComponentRegistry::Register<LocalAdScreen>();
    ComponentRegistry::Register<LocalAudioAdIcon>();
    ComponentRegistry::Register<LocalReviewDialog>();
    ComponentRegistry::Register<StarGraphic>();
}

}  // namespace zarvik
