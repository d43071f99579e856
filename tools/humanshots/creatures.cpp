// creatureshots <out dir>: renders the creatures at 540 x 960 from about
// where the battle camera stands:
//   dinosaur_lunge.png     the dinosaur's head thrown at the player
//   dinosaur_tail_cut.png  the dinosaur after the sword took its tail
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/human/RagdollJoint.h"
#include "shared/HumanScene.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    auto path = [&](const char* name) { return (out / name).string(); };
    bool ok = true;

    shared::HumanScene scene(true);
    scene.SpawnPlayer({0, 0, 0});
    scene.level->player = scene.players[0];
    auto* dino = dynamic_cast<zarvik::ZarvikDinosaur*>(
        scene.SpawnEnemyUnit("Prefabs/ZarvikDinosaur", {0.6f, 0, 4.6f}));
    if (!dino) {
        std::fprintf(stderr, "creatureshots: no dinosaur\n");
        return 1;
    }
    // The battle camera's heading: behind the player, above, looking ahead.
    const auto battleView = [&] { scene.LookAt({-2.2f, 5.2f, -4.6f}, {0.3f, 1.0f, 2.6f}); };
    int frames = 0;
    while (!dino->attack && frames < 600) {
        scene.Frames(1);
        ++frames;
    }
    scene.Frames(12);  // the head on its way
    battleView();
    ok &= scene.Shot(path("dinosaur_lunge.png"));

    // Resting again, its tail is cut, as a sword hit would hand it down.
    while (dino->attack) scene.Frames(1);
    scene.Frames(20);
    zarvik::ZarvikAttackData hit;
    hit.toUnit = dino;
    hit.toJoint = dino->tail2.get();
    hit.toPoint = dino->tail2->transform().position();
    scene.enemies[0]->Damage(hit);
    scene.Frames(100);
    const zk::Vector3 hips = dino->hips->transform().position();
    // From its side, the cut tail lying behind it (it faces the player, -z).
    scene.LookAt(hips + zk::Vector3{-8.0f, 4.6f, 0.8f}, hips + zk::Vector3{0, -0.7f, 0.7f});
    ok &= scene.Shot(path("dinosaur_tail_cut.png"));

    std::printf("creatureshots: %s, errors %d\n", ok ? "written" : "FAILED", zk::Log::errorCount());
    return ok ? 0 : 1;
}
