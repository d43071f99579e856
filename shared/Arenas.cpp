/*
 * Stages ready-made fights and obstacles in a HumanScene. The two spawn functions add a player and
 * enemies at fixed places, and PlaceDrumField fills the ground between them with drums. The
 * positions SpawnFiveEnemyFight returns can go straight into PlaceDrumField as the places to keep
 * clear.
 */
#include "shared/Arenas.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "shared/HumanScene.h"

namespace shared {

std::vector<zk::Vector3> SpawnFiveEnemyFight(HumanScene& scene) {
    std::vector<zk::Vector3> at = {{0, 0, 0}, {0, 0, 5},      {-3, 0, 7},
                                   {3, 0, 7}, {-1.5f, 0, 10}, {1.5f, 0, 10}};
    scene.SpawnPlayer(at[0]);
    const size_t first = scene.enemies.size();
    for (size_t i = 1; i < at.size(); ++i) scene.SpawnEnemy(at[i]);
    // Counting from first leaves enemies spawned earlier untouched. The four walkers get
    // rotVersion 1, 0, 1, 0.
    for (size_t i = first + 1; i < scene.enemies.size(); ++i) {
        scene.enemies[i]->useMove = true;
        scene.enemies[i]->moveSpeed = 0.5f;
        scene.enemies[i]->rotVersion = static_cast<int>((i - first) % 2);
    }
    return at;
}

void SpawnSwordsmanGrid(HumanScene& scene, int count) {
    // Rounding up makes room for every unit: 10 units give a side of 4, filling rows of 4, 4 and
    // 2.
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const zk::Vector3 at{float(i % side) * 2.5f, 0, float(i / side) * 2.5f};
        if (i == 0)
            scene.SpawnPlayer(at);
        else
            scene.SpawnEnemy(at);
    }
}

int PlaceDrumField(HumanScene& scene, const std::vector<zk::Vector3>& units, int count) {
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikOilDrum");
    if (!prefab || !prefab->root) return 0;
    zk::GameObject* root = scene.world.CreateGameObject("OilDrums");
    int drums = 0;
    // Six columns by six rows cap the field at 36 drums, whatever count asks for. In the
    // five-enemy fight no cell is rejected, as the closest centre is 1.5 m from a unit.
    for (int x = -8; x <= 7 && drums < count; x += 3)
        for (int z = -4; z <= 12 && drums < count; z += 3) {
            const zk::Vector3 c(float(x) + 0.5f, 0, float(z) + 0.5f);
            bool clear = true;
            for (const auto& p : units) clear = clear && zk::Vector3::Distance(c, p) > 1.4f;
            if (!clear) continue;
            zk::GameObject* d = scene.world.Instantiate(*prefab->root, &root->transform());
            d->transform().SetPosition(c);
            auto* drum = d->GetComponent<zarvik::ZarvikOilDrum>();
            drum->explosionImpulse = drum->playerExplosionImpulse = drum->enemyExplosionImpulse =
                1e9f;
            drum->useAfterPlayerTouchExplosion = false;
            ++drums;
        }
    return drums;
}

}  // namespace shared
