/*
 * Sets up a running battle level for a test and steps it frame by frame. The constructor prepares
 * a fresh data folder and the asset roots, registers the component types, fills the global
 * Registries with objects built from JSON, and then starts the level. The order matters, since the
 * JSON names registered types and the level finds its partners through Registries. A probe
 * component notes when the clear sound plays, and the destructor empties the Registries again.
 * They are globals, so two of these worlds must not be in use at once.
 */
#include "BattleWorld.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "FixtureUnits.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikLevel.h"
#include "game/input/InputManager.h"

namespace zarvik::testing {

namespace fs = std::filesystem;

namespace {
// Notes the effects played in a frame. Made before the sound manager, so its
// LateUpdate runs before the manager forgets the frame's effects.
class PlayedProbe : public zk::Component {
    ZK_COMPONENT(PlayedProbe, zk::Component)
public:
    BattleWorld* owner = nullptr;
    void LateUpdate() override {
        // The destructor clears this pointer, so a frame without a sound manager must be harmless.
        if (!Registries::sound) return;
        for (const std::string& name : Registries::sound->playedThisFrame())
            if (name.rfind("clear_level", 0) == 0)
                owner->clearSoundTimes.push_back(zk::Time::unscaledTime());
    }
};
ZK_COMPONENT_IMPL(PlayedProbe)

zk::GameObject* Build(zk::World& world, const std::string& text) {
    // The world takes over the node, and callers get a plain pointer that lives no longer than the
    // world. It is null when no node could be built.
    auto node = zk::SceneSerializer::BuildNode(zk::Json::parse(text), "test");
    return node ? world.Adopt(std::move(node)) : nullptr;
}
}  // namespace

BattleWorld::BattleWorld(const std::string& levelJson, int userLevel) {
    // The process id separates test programs that run side by side, and the counter separates
    // worlds within one program, so no two share saved data.
    static int counter = 0;
    dataDir_ = (fs::temp_directory_path() /
                ("zarvik_battle_" + std::to_string(getpid()) + "_" + std::to_string(++counter)))
                   .string();
    fs::remove_all(dataDir_);
    zk::Paths::SetDataDir(dataDir_);
    // Preferences are process-wide. Reloading them after the folder has moved keeps values of an
    // earlier test out of this one.
    zk::Prefs::Reload();
    zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
    zk::Assets::ClearSearchRoots();
    zk::Assets::AddSearchRoot(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/assets");
    RegisterGameTypes();
    RegisterFixtureTypes();
    zk::Screen::SetNativeSize(1080, 1920);
    world.MakeActive();

    user.level = userLevel;
    // A user at level 0 starts with this flag off; from level 1 on it is on.
    user.ui = userLevel >= 1;
    Registries::user = &user;
    world.CreateGameObject("Probe")->AddComponent<PlayedProbe>()->owner = this;
    Registries::sound = Build(world, R"({"prefab": "sounds/SoundManager", "name": "Sound"})")
                            ->GetComponent<ZarvikSoundManager>();
    Registries::sound->Initialize();
    Build(world, R"({"name": "CameraManager", "components": [{"type": "CameraManageer",
        "mainCamera": "Main Camera"}], "children": [{"name": "Main Camera", "tag": "MainCamera",
        "components": [{"type": "Camera"}]}]})");
    Registries::camera = world.Find("CameraManager")->GetComponent<CameraManageer>();
    input = Build(world, R"({"name": "InputManager", "components": [{"type": "InputManager"}]})")
                ->GetComponent<InputManager>();
    Registries::input = input;
    Registries::objects =
        Build(world, R"({"name": "ObjectsManager", "components": [{"type": "ObjectsManager"}],
        "children": [{"prefab": "Prefabs/ZarvikUi", "name": "ZarvikUi", "active": false}]})")
            ->GetComponent<ObjectsManager>();

    auto node = zk::SceneSerializer::BuildNode(zk::Json::parse(levelJson), "level");
    // The level enters the world inactive, so that Registries::level and the time settings are in
    // place before StartLevel runs.
    node->SetActive(false);
    zk::GameObject* go = world.Adopt(std::move(node));
    level = go->GetComponent<ZarvikLevel>();
    Registries::level = level;
    // Time settings are global too and are set anew for each world. With steps of 0.005 s, a frame
    // of 1/60 s holds three or four physics steps.
    zk::Time::SetFixedDeltaTime(0.005f);
    zk::Time::SetTimeScale(1);
    level->StartLevel();
}

// The body runs before the members are destroyed, so the globals are already null while the world
// takes its objects down, and no later test finds a dangling pointer.
BattleWorld::~BattleWorld() {
    Registries::level = nullptr;
    Registries::sound = nullptr;
    Registries::objects = nullptr;
    Registries::input = nullptr;
    Registries::camera = nullptr;
    Registries::user = nullptr;
    fs::remove_all(dataDir_);
}

void BattleWorld::Tick(double dt) {
    world.Tick(dt);
}

void BattleWorld::TickFor(double seconds, double dt) {
    // The small margin absorbs rounding. Ten additions of 0.1 give slightly less than 1, so
    // TickFor(1, 0.1) would run an eleventh frame without it. A duration that is no multiple of dt
    // is rounded up: 0.25 s at 0.1 takes three frames.
    for (double t = 0; t < seconds - 1e-9; t += dt) world.Tick(dt);
}

// Enemies stand 3 apart from x = -1.5 on, so two of them are at -1.5 and 1.5, at z = 4 and turned
// by 180 degrees toward the player at the origin. The text enemyExtra lands inside the ZarvikEnemy
// component right after its type, so it must be empty or begin with a comma.
std::string FixtureLevelJson(int enemies, const std::string& enemyExtra) {
    std::string list;
    for (int i = 0; i < enemies; ++i) {
        if (!list.empty()) list += ",";
        list += R"({"name": "Enemy)" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(-1.5 + 3.0 * i) +
                R"(, 1, 4], "rotation": [0, 180, 0], "components": [
            {"type": "ZarvikEnemy")" +
                enemyExtra + R"(}, {"type": "Rigidbody", "mass": 5},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}, {"type": "FixtureUnit"}]})";
    }
    // The floor box is 1 high around y = -0.5, so its top is at y = 0. A capsule of height 1.8
    // centred at y = 1 starts 0.1 above it.
    return R"({"name": "FixtureLevel", "components": [{"type": "ZarvikLevel"}], "children": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Player", "position": [0, 1, 0], "components": [{"type": "ZarvikPlayer"},
            {"type": "Rigidbody", "mass": 5}, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
            {"type": "FixtureUnit"}, {"type": "FixtureSword", "owner": "Player"}]},
        {"name": "Enemies", "children": [)" +
           list + R"(]},
        {"name": "BattleCamera", "components": [{"type": "ZarvikCamera", "vc": "BattleCamera",
            "targetGroup": "BattleCamera/Group", "impulse": "BattleCamera", "lookAtTarget": "BattleCamera/LookAt"},
            {"type": "VirtualCamera", "followGroup": "BattleCamera/Group", "followOffset": [0, 7, -7]},
            {"type": "ImpulseSource"}],
         "children": [{"name": "Group", "components": [{"type": "CameraTargetGroup",
            "targets": [{"weight": 1, "radius": 1}, {"weight": 0.6, "radius": 1}]}]},
            {"name": "LookAt"}]}]})";
}

}  // namespace zarvik::testing
