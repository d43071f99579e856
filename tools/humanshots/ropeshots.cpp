// ropeshots <out dir>: the ropes at 540 x 960, to look at by eye:
//   rope_cut.png    a rope across the player's path a moment after his blade
//                   parted it: both cut ends falling away
//   rope_floor.png  the rope level's floor with three swordsmen aboard,
//                   hanging and swinging on its four ropes
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeRenderer.h"
#include "engine/rope/RopeSolver.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikSword.h"
#include "shared/HumanScene.h"
#include "shared/RopeFloor.h"

namespace {

bool RopeCut(const std::string& path) {
    shared::HumanScene scene(true);
    zarvik::ZarvikHuman* player = scene.SpawnPlayer({0, 0, 0});
    if (!player) return false;
    zk::GameObject* solver = scene.world.CreateGameObject("Ropes");
    solver->AddComponent<zk::RopeSolver>();
    zk::GameObject* r = scene.world.CreateGameObject("Rope", &solver->transform());
    auto* rope = r->AddComponent<zk::Rope>();
    rope->particleCount = 31;
    rope->radius = 0.03f;
    rope->length = 4.4f;
    rope->startPoint = {-2, 2.3f, 1.1f};
    rope->endPoint = {2, 2.3f, 1.1f};
    rope->endTied = true;
    r->AddComponent<zk::RopeRenderer>();
    scene.Frames(90);
    // Parted where the blade crosses it, as a sword contact tears it.
    rope->TearElement(15);
    rope->RebuildConstraints();
    scene.Frames(14);
    scene.LookAt({2.6f, 2.0f, -2.6f}, {0, 1.1f, 1.0f});
    return scene.Shot(path);
}

bool RopeFloorShot(const std::string& path) {
    shared::HumanScene scene(true);
    shared::RopeFloor rf = shared::BuildRopeFloor(scene.world, {0, 3, 2});
    scene.SpawnPlayer({0, 3, 0});
    scene.SpawnEnemy({-2, 3, 4});
    scene.SpawnEnemy({2, 3, 4});
    scene.Frames(60);
    rf.floor->SetIsKinematic(false);
    scene.Frames(100);
    scene.LookAt({9, 6.5f, -9}, {0, 4.0f, 2});
    return scene.Shot(path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    bool ok = RopeCut((out / "rope_cut.png").string());
    ok &= RopeFloorShot((out / "rope_floor.png").string());
    return ok ? 0 : 1;
}
