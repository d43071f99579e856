#pragma once

namespace zarvik {

/// Registers the effect components (blood splatter, floor marks) with the
/// component registry.
void RegisterEffectTypes();

}  // namespace zarvik
