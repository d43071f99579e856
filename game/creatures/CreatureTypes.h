#pragma once
// Registers the creatures' component types for scene files.
namespace zarvik {
void RegisterCreatureTypes();
}  // namespace zarvik
