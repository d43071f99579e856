#pragma once
// Registers the ragdoll drive's component types for scene files.
namespace zarvik {

void RegisterRagdollDriveTypes();

}  // namespace zarvik
