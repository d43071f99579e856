#pragma once
// A level under test without the app driver: the registries Main would
// publish (user record, object pool with the real HUD, camera manager),
// a level built from JSON around fixture units, and frame stepping.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/app/UserData.h"

namespace zarvik {
class ZarvikLevel;
class ObjectsManager;
class CameraManageer;
class InputManager;
}  // namespace zarvik

namespace zarvik::testing {

class BattleWorld {
public:
    /// `levelJson` is a level node; `userLevel` the user's level index.
    explicit BattleWorld(const std::string& levelJson, int userLevel = 1);
    ~BattleWorld();

    /// One frame of `dt` seconds of real time.
    void Tick(double dt = 1.0 / 60.0);
    void TickFor(double seconds, double dt = 1.0 / 60.0);

    zk::World world;
    UserData user;
    /// Unscaled times of the frames that played the sound "clear_level".
    std::vector<double> clearSoundTimes;
    ZarvikLevel* level = nullptr;
    InputManager* input = nullptr;

private:
    std::string dataDir_;
};

/// A level node with a player and `enemies` fixture enemies in a row, a
/// floor and a battle camera rig.
std::string FixtureLevelJson(int enemies, const std::string& enemyExtra = "");

}  // namespace zarvik::testing
