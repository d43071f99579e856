#pragma once
// The fights benchmarks and tools stage in a HumanScene, built once here so
// that every user measures the same scene.
#include <vector>

#include "engine/math/Vector3.h"

namespace shared {

class HumanScene;

/// The five-enemy fight of the busiest level: the player at the origin, five
/// enemies ahead of it; all but the first walk toward it (steering rules 0
/// and 1 in turn). Returns where every unit stands, the player first.
std::vector<zk::Vector3> SpawnFiveEnemyFight(HumanScene& scene);

/// `count` swordsmen on a square grid 2.5 m apart, the first the player.
void SpawnSwordsmanGrid(HumanScene& scene, int count);

/// Up to `count` drums on a loose 3 m grid around the fight, each more than
/// 1.4 m from every unit in `units`; they cannot explode, so walking enemies
/// only shove them about. Returns how many stand.
int PlaceDrumField(HumanScene& scene, const std::vector<zk::Vector3>& units, int count);

}  // namespace shared
