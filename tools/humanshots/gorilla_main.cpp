// gorillashots DIR: the gorilla at the battle camera's distance, headless at
// 540 x 960: throwing a drum at the player (gorilla_throw.png) and with its
// throwing arm cut off at the shoulder (gorilla_arm_cut.png).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Transform.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/human/RagdollJoint.h"
#include "game/input/InputManager.h"
#include "tools/humanshots/HumanScene.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    auto path = [&](const char* name) { return (out / name).string(); };
    bool ok = true;

    humanscene::HumanScene scene(true);
    if (!scene.SpawnPlayer({0, 0, 0})) return 1;
    zarvik::ZarvikGorilla* gorilla = scene.SpawnGorilla({0.4f, 0, 5.5f});
    if (!gorilla) {
        std::fprintf(stderr, "gorillashots: no gorilla\n");
        return 1;
    }
    // Where the battle camera sits for this pair: behind and above the
    // player, both in view.
    scene.LookAt({0.9f, 3.6f, -4.4f}, {0.2f, 0.9f, 2.9f});
    // The first touch after the idle second and a half stands it up; the
    // throw leaves a second later.
    scene.Frames(100);
    scene.input->down = true;
    scene.Frames(2);
    scene.input->down = false;
    int frames = 0;
    while (gorilla->oilDrum && frames++ < 120) scene.Frames(1);
    scene.Frames(9);
    ok &= scene.Shot(path("gorilla_throw.png"));

    // The next stand, the drum raised again; then the sword takes the arm.
    frames = 0;
    while (!gorilla->oilDrum && frames++ < 240) scene.Frames(1);
    scene.Frames(40);
    zarvik::ZarvikAttackData hit;
    hit.toUnit = gorilla;
    hit.toJoint = gorilla->joint(zarvik::GorillaRole::RightUpperArm);
    if (!hit.toJoint) return 1;
    hit.toPoint = hit.toJoint->transform().position();
    scene.enemies[0]->Damage(hit);
    scene.Frames(50);
    ok &= scene.Shot(path("gorilla_arm_cut.png"));
    std::printf("gorillashots: %s\n", ok ? "wrote gorilla_throw.png, gorilla_arm_cut.png" : "failed");
    return ok ? 0 : 1;
}
