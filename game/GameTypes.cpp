/*
 * Runs the driver, level, tool and settings registrations in that order, and returns early when
 * its registration pass reports that it has already run.
 */
#include "game/GameTypes.h"

#include "engine/core/RegistrationPass.h"
#include "game/app/DriverTypes.h"
#include "game/levels/LevelTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/tools/ToolTypes.h"
namespace zarvik {

void RegisterGameTypes() {
    zk::RegistrationPass pass(RegisterGameTypes);
    if (pass.ranBefore()) return;
    RegisterDriverTypes();
    RegisterLevelTypes();
    RegisterToolTypes();
    RegisterSettingsTypes();
}

}  // namespace zarvik
