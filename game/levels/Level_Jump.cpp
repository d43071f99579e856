/*
 * Keeps a table of launched fighters and kills whoever drops too low. A launch enters through
 * Launched, which stores each body's damping and loosens it; FixedUpdate ages the records and uses
 * OnGround to decide when to put the damping back. ManualLateUpdate checks heights on its own and
 * shares nothing with the table but the level.
 */
#include "game/levels/Level_Jump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Jump)

void Level_Jump::StartLevel() {
    level = Registries::level;
    flights_.clear();
    flights_.reserve(kMaxFlights);
}

void Level_Jump::ManualLateUpdate() {
    ZarvikLevel* lv = level.get();
    if (!lv) return;
    // The killed test keeps SetKilled from being repeated for a unit already dead.
    auto fall = [&](ZarvikUnit* u) {
        if (u && !u->killed && u->HipsPosition().y < killHeight) u->SetKilled();
    };
    if (lv->player) fall(lv->player->unit.get());
    for (const auto& e : lv->enemies)
        if (e) fall(e->unit.get());
}

void Level_Jump::Launched(ZarvikUnit& unit, float flightDrag) {
    for (Flight& f : flights_)
        if (f.unit.get() == &unit) {
            // Restarts the minimum flight time but leaves drags alone: reading the bodies again
            // now would store the flight damping as their own.
            f.time = 0;
            return;
        }
    if (flights_.size() >= size_t(kMaxFlights)) return;  // keeps the loosened damping
    Flight& f = flights_.emplace_back();
    f.unit = &unit;
    f.drags.reserve(unit.joints.size());
    for (const auto& j : unit.joints)
        if (j && j->rigidbody) {
            // The old value has to be read before SetDrag overwrites it.
            f.drags.emplace_back(j->rigidbody, j->rigidbody->drag());
            j->rigidbody->SetDrag(flightDrag);
        }
}

bool Level_Jump::OnGround(const ZarvikUnit& unit) {
    // The buffer is reused between calls, and its four entries bound the hits looked at per foot.
    static thread_local std::vector<zk::RaycastHit> hits(4);
    for (const auto& foot : unit.foots) {
        if (!foot || !foot->rigidbody) continue;
        const zk::Vector3 from = foot->rigidbody->position();
        const int n =
            zk::Physics::RaycastNonAlloc(from, zk::Vector3(0, -1, 0), hits, kGroundProbe + 0.1f);
        for (int i = 0; i < n; ++i) {
            zk::Collider* c = hits[size_t(i)].collider;
            // The ray starts inside the foot, so the unit's own colliders must not count as
            // ground.
            if (c && c->gameObject().GetComponentInParent<ZarvikUnit>() != &unit) return true;
        }
    }
    return false;
}

void Level_Jump::FixedUpdate() {
    const float h = zk::Time::fixedDeltaTime();
    for (size_t i = 0; i < flights_.size();) {
        Flight& f = flights_[i];
        f.time += h;
        ZarvikUnit* u = f.unit.get();
        // At a step of 0.02 s the ground is first probed on the 13th step (0.26 s), so a fighter
        // still leaving the pad isn't taken as landed.
        const bool landed = u && f.time >= kMinFlight && OnGround(*u);
        if (u && !landed) {
            ++i;
            continue;
        }
        // Also reached when the unit is gone: bodies that remain get their damping back and the
        // record is dropped.
        for (auto& [body, drag] : f.drags)
            if (body) body->SetDrag(drag);
        // The next record moves into slot i, so i isn't advanced here.
        flights_.erase(flights_.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace zarvik
