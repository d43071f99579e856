/*
 * Fires a list of missiles on a fixed timetable. StartLevel hides missiles and flashes and opens
 * the gate for FixedUpdate, which adds up physics time and launches whatever is due. The launched_
 * count is both the next index and the factor in the next launch time.
 */
#include "game/levels/Level_Missile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/ZarvikMissile.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Missile)

void Level_Missile::StartLevel() {
    level_ = Registries::level;
    started_ = true;
    for (const auto& m : missiles)
        if (m) m->SetActive(false);
    for (const auto& f : flashes)
        if (f) f->SetActive(false);
}

void Level_Missile::FixedUpdate() {
    if (!started_) return;
    time_ += zk::Time::fixedDeltaTime();
    // With the default values launches fall due at 2.5, 7.5 and 12.5 s; the loop catches up if
    // several are due in one step.
    while (launched_ < int(missiles.size()) && time_ >= firstLaunch + float(launched_) * interval) {
        // Counted before the null test, so an empty slot uses up its turn instead of stalling the
        // loop.
        const size_t i = size_t(launched_++);
        zk::GameObject* missile = missiles[i].get();
        if (!missile) continue;
        ZarvikLevel* lv = level_.get();
        ZarvikUnit* target = lv && lv->player ? lv->player->unit.get() : nullptr;
        // The target is set while the missile is still inactive, so it is in place on activation.
        if (auto* homing = missile->GetComponent<ZarvikMissile>(); homing && target && target->hips)
            homing->target = &target->hips->transform();
        missile->SetActive(true);
        if (auto* body = missile->GetComponent<zk::Rigidbody>())
            body->SetVelocity(missile->transform().forward() * launchSpeed);
        if (i < flashes.size() && flashes[i]) {
            // Re-enabling restarts the flash.
            flashes[i]->SetActive(false);
            flashes[i]->SetActive(true);
        }
    }
}

}  // namespace zarvik
