// humanshots <out dir>: renders the swordsman close up at 540 x 960:
//   stand.png   the player and an enemy at rest
//   swing.png   the player's blade coming down on the enemy
//   cut_arm.png the player after losing an arm: still standing, the shoulder's
//               stump red, the arm apart, blood on the floor
//   cut.png     the fallen enemy's neck, its wound cap, the head beside it
//   dead.png    the dead enemy's face: eyes wide, pupils small
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/input/InputManager.h"
#include "shared/HumanScene.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    auto path = [&](const char* name) { return (out / name).string(); };
    bool ok = true;

    shared::HumanScene scene(true);
    zarvik::ZarvikHuman* player = scene.SpawnPlayer({0, 0, 0});
    zarvik::ZarvikHuman* enemy = scene.SpawnEnemy({0.3f, 0, 1.9f});
    if (!player || !enemy) {
        std::fprintf(stderr, "humanshots: no swordsman\n");
        return 1;
    }
    scene.Frames(60);
    scene.LookAt({3.9f, 2.1f, -2.4f}, {0.15f, 0.9f, 0.95f});
    ok &= scene.Shot(path("stand.png"));

    // Lift, then press: the blade comes down.
    scene.input->down = false;
    scene.Frames(40);
    scene.input->down = true;
    scene.Frames(7);
    ok &= scene.Shot(path("swing.png"));

    // A cut through the enemy's neck, handed down as a sword hit would be.
    scene.Frames(30);
    zarvik::ZarvikAttackData hit;
    hit.fromUnit = player;
    hit.toUnit = enemy;
    hit.toJoint = enemy->head.get();
    hit.toPoint = enemy->head->transform().position();
    scene.enemies[0]->Damage(hit);
    scene.Frames(62);
    const zk::Vector3 head = enemy->head->transform().position();
    const zk::Vector3 chest = enemy->chest->transform().position();
    std::printf("humanshots: severed head %.2f m from the chest\n",
                static_cast<double>(zk::Vector3::Distance(head, chest)));

    // The player's own arm: he stays on his feet, the arm lies apart.
    zarvik::ZarvikAttackData own;
    own.toUnit = player;
    own.toJoint = player->leftUpperArm.get();
    own.toPoint = player->leftUpperArm->transform().position();
    player->Damage(own);
    scene.Frames(90);
    // From behind his cut side: the red of the shoulder's stump.
    const zk::Vector3 body = player->chest->transform().position();
    scene.LookAt(body + zk::Vector3{0, 0.8f, -2.0f}, body + zk::Vector3{0, -0.4f, 0});
    ok &= scene.Shot(path("cut_arm.png"));

    // The fallen enemy's neck, looked into, the head beside it.
    const zk::Vector3 neck = enemy->chest->transform().TransformPoint({0, 0.25f, 0});
    const zk::Vector3 above = enemy->chest->transform().up() * 1.1f;
    scene.LookAt(neck + above + zk::Vector3{1.0f, 0.6f, 0}, neck);
    ok &= scene.Shot(path("cut.png"));

    scene.input->down = false;
    scene.Frames(60);
    const zk::Vector3 skull = enemy->head->transform().position();
    const zk::Vector3 face = enemy->head->transform().TransformPoint({0, 0.15f, 0.1f});
    scene.LookAt(skull + (face - skull).normalized() * 0.9f + zk::Vector3{0, 0.25f, 0}, face);
    scene.Frames(2);
    ok &= scene.Shot(path("dead.png"));

    std::printf("humanshots: %s, errors %d\n", ok ? "written" : "FAILED", zk::Log::errorCount());
    return ok ? 0 : 1;
}
