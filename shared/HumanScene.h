#pragma once
// A small arena for the swordsman outside the level loop: floor, sun, main
// camera, the object pool with the character templates, an inert level that
// only holds the level flags (eyes, blood) and the slow motion, and swordsmen
// (or a gorilla) from the real prefab, stepped in the level's order. Registers every game
// type on first use.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace zk {
class Camera;
class RenderSystem;
class Window;
}  // namespace zk

namespace zarvik {
class InputManager;
class ZarvikEnemy;
class ZarvikGorilla;
class ZarvikHuman;
class ZarvikLevel;
class ZarvikPlayer;
class ZarvikUnit;
}  // namespace zarvik

namespace shared {

class HumanScene {
public:
    /// With `render`, a headless GL context of width x height pixels draws it.
    explicit HumanScene(bool render, int width = 540, int height = 960, bool useBlood = true);
    ~HumanScene();

private:
    std::unique_ptr<zk::Window> window_;  // outlives the world and its renderer

public:
    zk::World world;
    zk::Camera* camera = nullptr;
    zk::RenderSystem* renderer = nullptr;
    zarvik::ZarvikLevel* level = nullptr;
    zarvik::InputManager* input = nullptr;
    zarvik::ZarvikHuman* SpawnPlayer(const zk::Vector3& position, float yaw = 0);
    /// A player riding (or being) the unit at the root of `prefab`.
    zarvik::ZarvikPlayer* SpawnPlayerOn(const char* prefab, const zk::Vector3& position,
                                        float yaw = 0);
    zarvik::ZarvikHuman* SpawnEnemy(const zk::Vector3& position, float yaw = 180);
    /// A gorilla enemy from its prefab; the first player becomes the level's
    /// player, whose head it aims at.
    zarvik::ZarvikGorilla* SpawnGorilla(const zk::Vector3& position, float yaw = 180);
    /// An enemy from another unit prefab ("Prefabs/ZarvikDinosaur").
    zarvik::ZarvikUnit* SpawnEnemyUnit(const char* prefab, const zk::Vector3& position,
                                       float yaw = 180);
    std::vector<zarvik::ZarvikPlayer*> players;
    std::vector<zarvik::ZarvikEnemy*> enemies;
    void Frames(int count);
    void LookAt(const zk::Vector3& eye, const zk::Vector3& target);
    bool Shot(const std::string& path);
};

}  // namespace shared
