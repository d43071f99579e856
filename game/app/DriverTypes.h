#pragma once
namespace zarvik {
/// Registers the app driver and the level table.
void RegisterDriverTypes();
}  // namespace zarvik
