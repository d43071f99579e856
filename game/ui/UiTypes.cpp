/*
 * Puts the HUD's component types into the engine's component registry. A guard object first ends
 * the call if this registration has already run. After it come the registrations of the engine
 * modules and of the app, audio, effect and input types, then the HUD's own list. Callers can
 * therefore ask for the HUD types alone and get these groups with them.
 */
#include "game/ui/UiTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/AppTypes.h"
#include "game/audio/AudioComponents.h"
#include "game/effects/EffectTypes.h"
#include "game/input/InputTypes.h"
#include "game/ui/Billboard.h"
#include "game/ui/ShopItem.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiClearLevel.h"
#include "game/ui/UiDamage.h"
#include "game/ui/UiDragHint.h"
#include "game/ui/UiFailLevel.h"
#include "game/ui/UiHp.h"
#include "game/ui/UiLevelText.h"
#include "game/ui/UiNetworkWindow.h"
#include "game/ui/UiNumber.h"
#include "game/ui/UiRetryButton.h"
#include "game/ui/UiScreenEdgeIndicator.h"
#include "game/ui/UiSelectItem.h"
#include "game/ui/UiSelectWindow.h"
#include "game/ui/UiSettingWindow.h"
#include "game/ui/UiVirtualStick.h"
#include "game/ui/UiWindow.h"
#include "game/ui/WorldPosToCanvasOverlayPos.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik {

void RegisterUiTypes() {
    // The guard gets this function itself, so it can tell this registration from others that use
    // the same class. It stays alive until the function returns and so spans the nested
    // registrations below.
    zk::RegistrationPass pass(RegisterUiTypes);
    if (pass.ranBefore()) return;
    zk::RegisterCoreModule();
    zk::RegisterPhysicsModule();
    zk::RegisterUiModule();
    RegisterAppTypes();
    RegisterAudioComponents();
    RegisterEffectTypes();
    RegisterInputTypes();
    using zk::ComponentRegistry;
    // A HUD component that scene data names by its type needs an entry in this list; the macro in
    // its own source file doesn't add one here.
    ComponentRegistry::Register<ZarvikUi>();
    ComponentRegistry::Register<UiButton>();
    ComponentRegistry::Register<UiRetryButton>();
    ComponentRegistry::Register<UiVirtualStick>();
    ComponentRegistry::Register<UiSettingWindow>();
    ComponentRegistry::Register<UiClearLevel>();
    ComponentRegistry::Register<UiFailLevel>();
    ComponentRegistry::Register<UiLevelText>();
    ComponentRegistry::Register<UiWindow>();
    ComponentRegistry::Register<UiNetworkWindow>();
    ComponentRegistry::Register<UiDragHint>();
    ComponentRegistry::Register<Billboard>();
    ComponentRegistry::Register<ShopItem>();
    ComponentRegistry::Register<ShopWindow>();
    ComponentRegistry::Register<UiDamage>();
    ComponentRegistry::Register<UiHp>();
    ComponentRegistry::Register<UiNumber>();
    ComponentRegistry::Register<UiScreenEdgeIndicator>();
    ComponentRegistry::Register<UiSelectItem>();
    ComponentRegistry::Register<UiSelectWindow>();
    ComponentRegistry::Register<WorldPosToCanvasOverlayPos>();
}

}  // namespace zarvik
