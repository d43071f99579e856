#pragma once
// The shared registries: the one instance of each game-wide service, set by
// the app driver at start-up (and by test fixtures) and read by every other
// system. They live in the spine, below everything that reads them, so no
// system needs the driver's header or library to reach them.
namespace zarvik {

class UserData;
class GameData;
class CameraManageer;
class InputManager;
class VibrationManager;
class ZarvikLevel;
class ZarvikSoundManager;
class ObjectsManager;

struct Registries {
    static UserData* user;
    static GameData* game;
    static CameraManageer* camera;
    static InputManager* input;
    static VibrationManager* vibration;
    static ZarvikLevel* level;
    static ZarvikSoundManager* sound;
    static ObjectsManager* objects;
};

}  // namespace zarvik
