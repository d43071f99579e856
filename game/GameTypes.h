#pragma once
namespace zarvik {

/// Registers every engine and game component type with the scene loader.
void RegisterGameTypes();

}  // namespace zarvik
