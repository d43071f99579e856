/*
 * Runs a short timed opening, then watches for falls. StartLevel draws the moment the enemies may
 * walk, and Update compares its running clock with that moment and with the floor's hold time. The
 * floor is released even if there is no level.
 */
#include "game/levels/Level_RopeFroor_1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_RopeFroor_1)

void Level_RopeFroor_1::StartLevel() {
    level = Registries::level;
    wait = zk::Random::Range(1.8f, 2.2f);
}

void Level_RopeFroor_1::Update() {
    const float before = time;
    time += zk::Time::deltaTime();
    if (zk::Rigidbody* floor = body.get(); floor && floor->isKinematic() && time > kHoldSeconds)
        floor->SetIsKinematic(false);
    ZarvikLevel* lv = level.get();
    if (!lv) return;
    // True in the one frame that crosses wait, such as 1.99 to 2.01 for a wait of 2, so useMove
    // isn't forced on again afterwards.
    if (before < wait && wait <= time)
        for (const auto& e : lv->enemies)
            if (e) e->useMove = true;
    if (lv->player && lv->player->unit && !lv->player->unit->killed &&
        lv->player->unit->HipsPosition().y < kFallHeight)
        lv->player->unit->SetKilled();
    for (const auto& e : lv->enemies)
        if (e && e->unit && !e->unit->killed && e->unit->HipsPosition().y < kFallHeight)
            e->unit->SetKilled();
}

}  // namespace zarvik
