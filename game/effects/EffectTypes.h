#pragma once

namespace zarvik {

/// Registers the effect components (blood splatter, floor marks, the effect
/// player and its tracks) with the component registry.
void RegisterEffectTypes();

}  // namespace zarvik
