/*
 * Defines the shared pointers, which are null from before any dynamic initialisation until they
 * are set, and which own nothing.
 */
#include "game/app/Registries.h"

namespace zarvik {

UserData* Registries::user = nullptr;
GameData* Registries::game = nullptr;
CameraManageer* Registries::camera = nullptr;
InputManager* Registries::input = nullptr;
VibrationManager* Registries::vibration = nullptr;
ZarvikLevel* Registries::level = nullptr;
ZarvikSoundManager* Registries::sound = nullptr;
ObjectsManager* Registries::objects = nullptr;

}  // namespace zarvik
