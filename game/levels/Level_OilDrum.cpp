/*
 * Scatters drums over a grid, links their explosions and pushes the fighters about. StartLevel
 * gathers the active drums into oilDrums_, gives them cells and binds each one's onExplosion to
 * Chain. Chain walks that same list to set off neighbours. The forces run in FixedUpdate and the
 * fall check in Update, both through the level kept by StartLevel.
 */
#include "game/levels/Level_OilDrum.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/ZarvikOilDrum.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_OilDrum)

using zk::Vector3;

namespace {
constexpr float kPlayerPush = 100;  // N along the hips' facing, while walking
constexpr float kEnemyPush = 50;    // N
constexpr float kKeepClear = 1.2f;  // m between a drum's cell and a unit's start
}  // namespace

void Level_OilDrum::StartLevel() {
    level_ = Registries::level;
    oilDrums_.clear();
    // Without a root there are no drums, but level_ is already set, so pushes and fall checks
    // still work.
    if (!oilRoot) return;
    std::vector<ZarvikOilDrum*> found;
    oilRoot->gameObject().GetComponentsInChildren<ZarvikOilDrum>(found);
    std::vector<Vector3> occupied;
    if (ZarvikLevel* lv = level_.get()) {
        if (lv->player && lv->player->unit) occupied.push_back(lv->player->unit->HipsPosition());
        for (const auto& e : lv->enemies)
            if (e && e->unit) occupied.push_back(e->unit->HipsPosition());
    }
    // Cells x in [-8, 7], z in [-4, 7], each used once, drawn from the seeded
    // random source.
    std::vector<Vector3> cells;
    for (int x = -8; x < 8; ++x)
        for (int z = -4; z < 8; ++z) {
            Vector3 c(float(x), 0, float(z));
            bool clear = std::none_of(occupied.begin(), occupied.end(), [&](const Vector3& u) {
                // Height is flattened out because hips are above the floor. A unit at (0, 0) rules
                // out its own cell and the four at 1 m, but not the diagonals at 1.41 m.
                return Vector3::Distance(Vector3(u.x, 0, u.z), c) < kKeepClear;
            });
            if (clear) cells.push_back(c);
        }
    size_t next = 0;
    for (ZarvikOilDrum* drum : found) {
        if (!drum->gameObject().activeInHierarchy()) continue;
        oilDrums_.push_back(drum);
        // Once the free cells run out, further drums stay where they were placed but still join
        // the chain.
        if (next < cells.size()) {
            // One shuffle step: cells before next are taken, so the pick comes from the rest. With
            // 190 cells and next at 3, the offset is drawn from a range of 187.
            size_t pick = next + size_t(zk::Random::Range(0, int(cells.size() - next)));
            std::swap(cells[next], cells[pick]);
            drum->transform().SetPosition(cells[next++]);
        }
        drum->onExplosion = [this](ZarvikOilDrum& e) { Chain(e); };
    }
}

void Level_OilDrum::Chain(ZarvikOilDrum& exploded) {
    const Vector3 p = exploded.transform().position();
    // The bound is strict. Drums two cells apart (2 m) or offset by 2 and 1 (2.24 m) go off, those
    // offset by 2 and 2 (2.83 m) don't. Drums already killed are skipped, which keeps two
    // neighbours from setting each other off without end.
    for (const auto& drum : oilDrums_)
        if (drum && !drum->killed &&
            Vector3::Distance(drum->transform().position(), p) < kChainRadius)
            drum->Explosion();
}

void Level_OilDrum::FixedUpdate() {
    ZarvikLevel* lv = level_.get();
    if (!lv) return;
    if (lv->player && lv->player->unit) {
        ZarvikUnit* u = lv->player->unit.get();
        // Applied anew each physics step while the unit moves, so the push lasts as long as the
        // walking.
        if (u->moving && u->hipsBody) u->hipsBody->AddForce(u->HipsForward() * kPlayerPush);
    }
    for (const auto& e : lv->enemies) {
        if (!e || !e->unit || !e->gameObject().activeInHierarchy()) continue;
        ZarvikUnit* u = e->unit.get();
        if (u->hipsBody) u->hipsBody->AddForce(u->HipsForward() * kEnemyPush);
    }
}

void Level_OilDrum::Update() {
    ZarvikLevel* lv = level_.get();
    if (!lv) return;
    if (lv->player && lv->player->unit && lv->player->unit->HipsPosition().y < kFallHeight)
        lv->player->unit->SetKilled();
    for (const auto& e : lv->enemies)
        if (e && e->unit && e->unit->transform().position().y < kFallHeight) e->unit->SetKilled();
}

}  // namespace zarvik
