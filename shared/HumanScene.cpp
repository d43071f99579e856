/*
 * Builds a complete small battle scene from an embedded description, for running the game's units
 * without its normal start-up. The constructor registers the types, fixes the seed and physics
 * settings, optionally opens a headless window, builds the objects and publishes the managers
 * through the global Registries. The Spawn methods then add owners with their units to the players
 * and enemies lists, which a stepper component walks in each fixed step. Frames advances the
 * world, and LookAt and Shot place the camera and save a picture.
 */
#include <nlohmann/json.hpp>

#include "shared/HumanScene.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/human/ZarvikHuman.h"
#include "game/input/InputManager.h"

namespace shared {

namespace {

// Steps the owners as the level does: the player, then each enemy.
class SceneStepper : public zk::Component {
    ZK_COMPONENT(SceneStepper, zk::Component)
public:
    HumanScene* scene = nullptr;
    void FixedUpdate() override {
        // The lists are read anew in each step, so units spawned after construction join in
        // without further wiring. Players come first, so enemies act on what the player has done
        // in the same step.
        for (auto* p : scene->players) p->ManualFixedUpdate();
        for (auto* e : scene->enemies) e->ManualFixedUpdate();
    }
};
ZK_COMPONENT_IMPL(SceneStepper)

const char* kArena = R"({"objects": [
  {"name": "CameraManager", "components": [{"type": "CameraManageer",
      "mainCamera": "CameraManager/Main Camera", "skybox": "CameraManager/Main Camera"}],
   "children": [
     {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -4],
      "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.05, "farClipPlane": 200},
                     {"type": "Skybox", "material": "Materials/Sky_Day"}]},
     {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "lightType": 1,
      "color": [1, 0.96, 0.9, 1], "intensity": 1.0, "shadows": 2, "shadowStrength": 0.6}]}]},
  {"name": "ObjectsManager", "components": [{"type": "ObjectsManager"}], "children": [
     {"prefab": "Prefabs/ZarvikHuman", "name": "ZarvikHuman", "active": false},
     {"prefab": "Prefabs/ZarvikEye", "name": "ZarvikEye", "active": false},
     {"prefab": "Prefabs/BloodExplosionSpiky", "name": "BloodExplosionSpiky", "active": false},
     {"prefab": "Prefabs/BloodSplatDirectional", "name": "BloodSplatDirectional", "active": false},
     {"prefab": "Prefabs/Blood", "name": "Blood", "active": false},
     {"prefab": "Prefabs/NukeConeExplosionFire", "name": "NukeConeExplosionFire", "active": false},
     {"prefab": "Prefabs/ZarvikOilDrumThrown", "name": "ZarvikOilDrum", "active": false}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Level", "components": [{"type": "ZarvikLevel"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30],
   "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "mesh": "Builtin/Cube"},
                  {"type": "MeshRenderer", "materials": ["Materials/Floor"]}]}
]})";

// Searches root objects only and returns the first match. The constructor uses the results
// unchecked, so the names it asks for must match those in the arena text.
zk::GameObject* Find(zk::World& w, const char* name) {
    for (auto& r : w.roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace

HumanScene::HumanScene(bool render, int width, int height, bool useBlood) {
    // Types and the asset root belong to the whole process, so later scenes skip this part. It has
    // to come before the arena is built, because the description names components by type.
    static bool registered = false;
    if (!registered) {
        registered = true;
        zk::Assets::SetRoot(ZK_SOURCE_DIR "/assets");
        zarvik::RegisterGameTypes();
        zk::ComponentRegistry::Register<SceneStepper>();
    }
    zk::Application::SetHeadless(true);
    // A fixed seed, set before any object is built, lets runs draw the same random numbers.
    zk::Random::InitState(7);
    zk::Physics::SetGravity({0, -9.81f, 0});
    zk::Physics::SetDefaultSolverIterations(8);
    world.MakeActive();
    zk::Time::SetFixedDeltaTime(0.005f);
    if (render) {
        zk::WindowConfig config;
        config.headless = true;
        config.width = width;
        config.height = height;
        window_ = zk::Window::Create(config);
        // If no window can be created, renderer stays null: the scene still simulates, and Shot
        // returns false.
        if (window_) {
            zk::Screen::SetNativeSize(window_->drawableWidth(), window_->drawableHeight());
            renderer = world.AddSystem<zk::RenderSystem>(window_.get());
        }
    }
    for (auto& root : zk::SceneSerializer::BuildScene(zk::Json::parse(kArena), "HumanScene"))
        world.Adopt(std::move(root));
    auto* manager = Find(world, "CameraManager")->GetComponent<zarvik::CameraManageer>();
    camera = manager->mainCamera.get();
    // Registries is global, so the newest scene takes it over. Keep one HumanScene alive at a
    // time.
    zarvik::Registries::camera = manager;
    zarvik::Registries::objects =
        Find(world, "ObjectsManager")->GetComponent<zarvik::ObjectsManager>();
    input = Find(world, "Input")->GetComponent<zarvik::InputManager>();
    zarvik::Registries::input = input;
    level = Find(world, "Level")->GetComponent<zarvik::ZarvikLevel>();
    level->useBlood = useBlood;
    zarvik::Registries::level = level;
    // The stepper keeps a plain pointer to this scene, so the scene must stay at the same address
    // while its world lives.
    world.CreateGameObject("Stepper")->AddComponent<SceneStepper>()->scene = this;
}

// The body runs before the members are destroyed, so the global pointers are cleared while the
// objects they point to still exist.
HumanScene::~HumanScene() {
    zarvik::Registries::camera = nullptr;
    zarvik::Registries::objects = nullptr;
    zarvik::Registries::input = nullptr;
    zarvik::Registries::level = nullptr;
}

zarvik::ZarvikHuman* HumanScene::SpawnPlayer(const zk::Vector3& position, float yaw) {
    zk::GameObject* go = world.CreateGameObject("Player");
    go->transform().SetPositionAndRotation(position, zk::Quaternion::Euler(0, yaw, 0));
    auto* p = go->AddComponent<zarvik::ZarvikPlayer>();
    p->Init();  // takes a swordsman from the pool
    players.push_back(p);
    // The cast gives null when the player's unit isn't a ZarvikHuman.
    return dynamic_cast<zarvik::ZarvikHuman*>(p->unit.get());
}

zarvik::ZarvikPlayer* HumanScene::SpawnPlayerOn(const char* prefab, const zk::Vector3& position,
                                                float yaw) {
    zk::GameObject* go = world.CreateGameObject("Player");
    go->transform().SetPositionAndRotation(position, zk::Quaternion::Euler(0, yaw, 0));
    auto asset = zk::Assets::Load<zk::Prefab>(prefab);
    // The unit is attached as a child before Init, which looks for it there. If the prefab can't
    // be loaded, Init still runs, but without that child.
    if (asset && asset->root) world.Instantiate(*asset->root, &go->transform());
    auto* p = go->AddComponent<zarvik::ZarvikPlayer>();
    p->Init();  // finds the prefab's unit
    players.push_back(p);
    return p;
}

zarvik::ZarvikHuman* HumanScene::SpawnEnemy(const zk::Vector3& position, float yaw) {
    return dynamic_cast<zarvik::ZarvikHuman*>(SpawnEnemyUnit("Prefabs/ZarvikHuman", position, yaw));
}

// Unlike SpawnGorilla, this fills the scene's own enemies list and leaves the level's list alone.
// When the prefab can't be loaded it returns null, and no enemy is added to the list.
zarvik::ZarvikUnit* HumanScene::SpawnEnemyUnit(const char* prefabName, const zk::Vector3& position,
                                               float yaw) {
    zk::GameObject* go = world.CreateGameObject("Enemy");
    go->transform().SetPositionAndRotation(position, zk::Quaternion::Euler(0, yaw, 0));
    auto prefab = zk::Assets::Load<zk::Prefab>(prefabName);
    if (!prefab || !prefab->root) return nullptr;
    world.Instantiate(*prefab->root, &go->transform());
    auto* e = go->AddComponent<zarvik::ZarvikEnemy>();
    e->Init();
    enemies.push_back(e);
    return e->unit.get();
}

zarvik::ZarvikGorilla* HumanScene::SpawnGorilla(const zk::Vector3& position, float yaw) {
    zk::GameObject* go = world.CreateGameObject("Gorilla");
    go->transform().SetPositionAndRotation(position, zk::Quaternion::Euler(0, yaw, 0));
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikGorilla");
    world.Instantiate(*prefab->root, &go->transform());
    // The level learns of the player before the enemy's Init runs. Spawn the player first, since
    // with an empty players list level->player is left as it was.
    if (!players.empty()) level->player = players.front();
    auto* e = go->AddComponent<zarvik::ZarvikEnemy>();
    e->Init();
    enemies.push_back(e);
    // The gorilla goes into both lists: the scene's drives its fixed steps, the level's makes it
    // known to code that asks the level for its enemies.
    level->enemies.emplace_back(e);
    return dynamic_cast<zarvik::ZarvikGorilla*>(e->unit.get());
}

void HumanScene::Frames(int count) {
    // A frame of 1/60 s equals about 3.33 fixed steps of 5 ms, so frames and steps don't line up
    // one to one. Sixty frames span 200 steps' worth of time.
    for (int i = 0; i < count; ++i) world.Tick(1.0 / 60.0);
}

void HumanScene::LookAt(const zk::Vector3& eye, const zk::Vector3& target) {
    camera->transform().SetPosition(eye);
    camera->transform().LookAt(target);
}

bool HumanScene::Shot(const std::string& path) {
    if (!renderer) return false;
    // Draws a fresh frame without ticking the world, so a camera just moved by LookAt is in the
    // picture and the simulation doesn't advance.
    renderer->RenderFrame();
    return renderer->SaveLastFrame(path);
}

}  // namespace shared
