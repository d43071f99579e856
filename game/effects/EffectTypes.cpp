#include "game/effects/EffectTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/effects/BloodMarks.h"
#include "game/effects/BloodSplatter.h"

namespace zarvik {

void RegisterEffectTypes() {
    using zk::ComponentRegistry;
    ComponentRegistry::Register<BloodMarks>();
    ComponentRegistry::Register<BloodSplatter>();
}

}  // namespace zarvik
