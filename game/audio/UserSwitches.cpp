#include "game/audio/UserSwitches.h"

#include "game/app/Main.h"
#include "game/app/UserData.h"

namespace zarvik {

bool UserSoundOn() {
    return !Main::user || Main::user->sound;
}
bool UserVibrationOn() {
    return !Main::user || Main::user->vibration;
}

}  // namespace zarvik
