#pragma once
// Registers the scene settings components for scene files.
namespace zarvik {
void RegisterSettingsTypes();
}  // namespace zarvik
