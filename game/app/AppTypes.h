#pragma once
namespace zarvik {
/// Registers the object pool, the user record viewer and the camera manager.
void RegisterAppTypes();
}  // namespace zarvik
