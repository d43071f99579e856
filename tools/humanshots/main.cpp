// humanshots <out dir>: renders the swordsman close up at 540 x 960:
//   stand.png   the player and an enemy at rest
//   swing.png   the player's blade coming down on the enemy
//   cut.png     the frame after an arm is cut off: limb apart, blood, the tear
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
#include "tools/humanshots/HumanScene.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    auto path = [&](const char* name) { return (out / name).string(); };
    bool ok = true;

    humanscene::HumanScene scene(true);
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

    // A cut on the enemy's left arm, handed down as a sword hit would be.
    scene.Frames(30);
    zarvik::ZarvikAttackData hit;
    hit.fromUnit = player;
    hit.toUnit = enemy;
    hit.toJoint = enemy->leftUpperArm.get();
    hit.toPoint = enemy->leftUpperArm->transform().position();
    scene.enemies[0]->Damage(hit);
    scene.Frames(105);
    const zk::Vector3 arm = enemy->leftUpperArm->transform().position();
    const zk::Vector3 chest = enemy->chest->transform().position();
    const zk::Vector3 mid = (arm + chest) * 0.5f;
    std::printf("humanshots: severed arm %.2f m from the chest\n",
                zk::Vector3::Distance(arm, chest));
    scene.LookAt(mid + zk::Vector3{2.2f, 0.9f, -2.2f}, mid + zk::Vector3{0, -0.2f, 0});
    ok &= scene.Shot(path("cut.png"));

    scene.input->down = false;
    scene.Frames(60);
    const zk::Vector3 head = enemy->head->transform().position();
    const zk::Vector3 face = enemy->head->transform().TransformPoint({0, 0.15f, 0.1f});
    scene.LookAt(head + (face - head).normalized() * 0.9f + zk::Vector3{0, 0.25f, 0}, face);
    scene.Frames(2);
    ok &= scene.Shot(path("dead.png"));

    std::printf("humanshots: %s, errors %d\n", ok ? "written" : "FAILED", zk::Log::errorCount());
    return ok ? 0 : 1;
}
