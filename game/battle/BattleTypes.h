#pragma once
namespace zarvik {
/// Registers the level, unit, owner, spawner and battle-camera types.
void RegisterBattleTypes();
}  // namespace zarvik
