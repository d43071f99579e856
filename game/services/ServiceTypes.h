#pragma once
namespace zarvik {

/// Registers the services' component types (the managers and the local SDKs'
/// overlay parts) with the scene loader.
void RegisterServiceTypes();

}  // namespace zarvik
