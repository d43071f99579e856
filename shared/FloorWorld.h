#pragma once
// The headless world the unit tests stand their units in: the engine's
// physics at the game's settings (gravity -9.81 m/s^2, 8 solver iterations,
// 5 ms steps), the random source seeded with 1, and a 200 m floor named
// "Floor" whose top is at y = 0. Fixtures then add their units and steppers.
namespace zk {
class World;
}  // namespace zk

namespace shared {

/// Makes `world` active with the settings and floor above.
void MakeFloorWorld(zk::World& world);

}  // namespace shared
