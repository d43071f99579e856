/*
 * Drives one block from held to falling to frozen or gone. The collision callbacks keep the
 * contact counts and Update acts on them, using the StringState to let go of the body just once.
 */
#include "game/levels/Level_BrokenFloor_Block.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_BrokenFloor_Block)

namespace {

// Looks up the parents, so a limb's body counts for its fighter. A contact without a rigidbody
// does not.
bool OfAFighter(const zk::Collision& c) {
    zk::Rigidbody* body = c.rigidbody;
    if (!body) return false;
    zk::GameObject& go = body->gameObject();
    return go.GetComponentInParent<ZarvikPlayer>() || go.GetComponentInParent<ZarvikEnemy>();
}

// At exactly `distance` still counts as near. Units are not asked whether they are alive.
bool NearAFighter(const ZarvikLevel& lv, const zk::Vector3& p, float distance) {
    auto near = [&](const ZarvikUnit* u) {
        return u && zk::Vector3::Distance(u->HipsPosition(), p) <= distance;
    };
    if (lv.player && near(lv.player->unit.get())) return true;
    for (const auto& e : lv.enemies)
        if (e && near(e->unit.get())) return true;
    return false;
}

}  // namespace

void Level_BrokenFloor_Block::Start() {
    body = gameObject().GetComponent<zk::Rigidbody>();
    collider = gameObject().GetComponent<zk::Collider>();
    level = Registries::level;
}

void Level_BrokenFloor_Block::OnCollisionEnter(const zk::Collision& collision) {
    ++collisionCount;
    if (OfAFighter(collision)) {
        ++unitContacts;
        touched = true;
        // A new touch starts the wait over: after 0.4 s off the block, one brief contact means a
        // full 0.6 s again.
        awayTime = 0;
    }
}

void Level_BrokenFloor_Block::OnCollisionExit(const zk::Collision& collision) {
    if (!OfAFighter(collision)) return;
    --collisionCount;
    if (unitContacts > 0) --unitContacts;
}

void Level_BrokenFloor_Block::Update() {
    zk::Rigidbody* b = body.get();
    if (!b) return;
    if (touched && unitContacts == 0 && !state.IsEqual("Fall")) {
        awayTime += zk::Time::deltaTime();
        if (awayTime >= kLeaveSeconds) state.SetState("Fall");
    }
    const bool falling = state.IsEqual("Fall");
    // Only on the change to "Fall": done every frame, this would undo the freezing below.
    if (falling && state.ConsumeChanged()) b->SetIsKinematic(false);
    const float y = b->position().y;
    if (y < kNoCollideHeight && collider && collider->enabled()) collider->SetEnabled(false);
    // Once switched off, the block gets no more updates, so this comes last in its life.
    if (y < kGoneHeight) {
        gameObject().SetActive(false);
        return;
    }
    ZarvikLevel* lv = level.get();
    // Decided anew on each slow frame, so a frozen block can come loose when a fighter gets within
    // 3 m.
    if (falling && collisionCount > 0 && lv && b->velocity().magnitude() < kFreezeSpeed)
        b->SetIsKinematic(!NearAFighter(*lv, b->position(), kFreezeDistance));
}

}  // namespace zarvik
