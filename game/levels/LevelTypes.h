#pragma once
// Registers the level scripts' component types for scene files.
namespace zarvik {
void RegisterLevelTypes();
}  // namespace zarvik
