/*
 * Swaps the battle camera for a physics camera and feeds it what to frame. StartLevel does the
 * switch once, fills in the board and sets started_. From then on FixedUpdate rebuilds the
 * camera's target list from the level's current units.
 */
#include "game/levels/Level_Training.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/tools/NumberMesh.h"
#include "game/tools/PhysicsCamera.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Training)

void Level_Training::StartLevel() {
    level_ = Registries::level;
    started_ = true;
    if (battleCamera) battleCamera->SetEnabled(false);
    if (board && Registries::user) board->SetNumber(Registries::user->level);
    if (physicsCamera) {
        physicsCamera->SetCamera(zk::Camera::main());
        physicsCamera->ResetError();
    }
}

void Level_Training::FixedUpdate() {
    // Before StartLevel has run, the camera's own target list is left untouched.
    if (!started_ || !physicsCamera) return;
    // The framed spheres follow who is in play: the player's hips and every
    // enemy that still has its framing.
    auto& targets = physicsCamera->targets;
    // Cleared before the level test, so no stale targets stay framed when the level is gone.
    targets.clear();
    ZarvikLevel* lv = level_.get();
    if (!lv) return;
    // The player needs just a cameraTarget; enemies must also have cameraTargetEnabled set.
    if (lv->player && lv->player->unit && lv->player->unit->cameraTarget)
        targets.emplace_back(lv->player->unit->cameraTarget.get(), playerRadius);
    for (const auto& enemy : lv->enemies) {
        ZarvikUnit* unit = enemy ? enemy->unit.get() : nullptr;
        if (unit && unit->cameraTargetEnabled && unit->cameraTarget)
            targets.emplace_back(unit->cameraTarget.get(), enemyRadius);
    }
}

}  // namespace zarvik
