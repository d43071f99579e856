/*
 * Prepares the blocks once at Start, then checks the fighters' height every frame. The dropping
 * itself belongs to the Level_BrokenFloor_Block on each block.
 */
#include "game/levels/Level_BrokenFloor.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/levels/Level_BrokenFloor_Block.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_BrokenFloor)

void Level_BrokenFloor::Start() {
    if (!colliderRoot) return;
    std::vector<zk::Rigidbody*> bodies;
    colliderRoot->gameObject().GetComponentsInChildren<zk::Rigidbody>(bodies);
    for (zk::Rigidbody* body : bodies) {
        // A block inactive at Start is passed over: it gets neither the script nor the mass.
        if (!body->gameObject().activeInHierarchy()) continue;
        // Kinematic, the block carries any load until its own script lets go.
        body->SetIsKinematic(true);
        if (!body->gameObject().GetComponent<Level_BrokenFloor_Block>())
            body->gameObject().AddComponent<Level_BrokenFloor_Block>();
        body->SetMass(kBlockMass);
    }
}

void Level_BrokenFloor::Update() {
    // Read anew each frame, so the check follows whichever level is registered now.
    level = Registries::level;
    ZarvikLevel* lv = level.get();
    if (!lv) return;
    // SetKilled on a unit already dead does nothing.
    if (lv->player && lv->player->unit && lv->player->unit->HipsPosition().y < kFallHeight)
        lv->player->unit->SetKilled();
    // The hips decide, and strictly: at exactly -3 m a fighter lives.
    for (const auto& e : lv->enemies)
        if (e && e->unit && e->unit->HipsPosition().y < kFallHeight) e->unit->SetKilled();
}

}  // namespace zarvik
