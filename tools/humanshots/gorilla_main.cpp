// gorillashots DIR: the gorilla at the battle camera's distance, headless at
// 540 x 960: throwing a drum at the player (gorilla_throw.png) and with its
// throwing arm cut off at the shoulder (gorilla_arm_cut.png).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/human/RagdollJoint.h"
#include "game/input/InputManager.h"
#include "shared/HumanScene.h"

namespace {

// A player at the origin and the gorilla across from him, as a gorilla level
// starts, seen from where the battle camera sits for the pair; then the first
// touch after the idle second and a half, which stands the gorilla up.
zarvik::ZarvikGorilla* Stage(shared::HumanScene& scene) {
    if (!scene.SpawnPlayer({0, 0, 0})) return nullptr;
    zarvik::ZarvikGorilla* gorilla = scene.SpawnGorilla({0.4f, 0, 5.5f});
    if (!gorilla) return nullptr;
    scene.LookAt({0.9f, 3.6f, -4.4f}, {0.2f, 0.9f, 2.9f});
    scene.Frames(100);
    scene.input->down = true;
    scene.Frames(2);
    scene.input->down = false;
    return gorilla;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    auto path = [&](const char* name) { return (out / name).string(); };
    bool ok = true;
    {
        // The drum just out of the hand.
        shared::HumanScene scene(true);
        zarvik::ZarvikGorilla* gorilla = Stage(scene);
        if (!gorilla) return 1;
        for (int f = 0; gorilla->oilDrum && f < 120; ++f) scene.Frames(1);
        scene.Frames(14);
        ok &= scene.Shot(path("gorilla_throw.png"));
    }
    {
        // The sword takes the raised arm at the shoulder before it throws.
        shared::HumanScene scene(true);
        zarvik::ZarvikGorilla* gorilla = Stage(scene);
        if (!gorilla) return 1;
        scene.Frames(45);
        zarvik::ZarvikAttackData hit;
        hit.toUnit = gorilla;
        hit.toJoint = gorilla->joint(zarvik::GorillaRole::RightUpperArm);
        if (!hit.toJoint) return 1;
        hit.toPoint = hit.toJoint->transform().position();
        scene.enemies[0]->Damage(hit);
        // The blade's swing carries the arm off to the gorilla's right.
        if (zk::Rigidbody* arm = hit.toJoint->rigidbody.get())
            arm->AddForce(gorilla->transform().rotation() * zk::Vector3{14, 6, -4},
                          zk::ForceMode::Impulse);
        scene.Frames(36);
        ok &= scene.Shot(path("gorilla_arm_cut.png"));
    }
    std::printf("gorillashots: %s\n",
                ok ? "wrote gorilla_throw.png, gorilla_arm_cut.png" : "failed");
    return ok ? 0 : 1;
}
