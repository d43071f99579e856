#pragma once
namespace zarvik {
/// Registers the HUD's component types, the network window included.
void RegisterUiTypes();
}  // namespace zarvik
