/*
 * Registers the UI component types after calling the core and render registrations, and returns
 * early when its pass reports an earlier run.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/RegistrationPass.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zk {

void RegisterUiModule() {
    RegistrationPass pass(RegisterUiModule);
    if (pass.ranBefore()) return;
    // Called from here so that a caller needing UI types doesn't have to register the other two
    // modules first.
    RegisterCoreModule();
    RegisterRenderModule();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
}

}  // namespace zk
