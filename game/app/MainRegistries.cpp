// The shared registries live with the spine rather than with the driver, so
// that every system can read them without linking the driver that fills them.
#include "game/app/Main.h"

namespace zarvik {

UserData* Main::user = nullptr;
GameData* Main::game = nullptr;
CameraManageer* Main::camera = nullptr;
InputManager* Main::input = nullptr;
VibrationManager* Main::vibration = nullptr;
ZarvikLevel* Main::level = nullptr;
ZarvikSoundManager* Main::sound = nullptr;
ObjectsManager* Main::objects = nullptr;

}  // namespace zarvik
