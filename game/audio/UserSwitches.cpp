/*
 * Answers both switches from the user record, testing that it exists before reading it.
 */
#include "game/audio/UserSwitches.h"

#include "game/app/Registries.h"
#include "game/app/UserData.h"

namespace zarvik {

bool UserSoundOn() {
    return !Registries::user || Registries::user->sound;
}
bool UserVibrationOn() {
    return !Registries::user || Registries::user->vibration;
}

}  // namespace zarvik
