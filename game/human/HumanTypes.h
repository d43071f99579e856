#pragma once
// Registers the swordsman's component types (walking, sword, body split,
// eyes) for scene files. The joint drive registers its own
// (RegisterRagdollDriveTypes).
namespace zarvik {
void RegisterHumanTypes();
}  // namespace zarvik
