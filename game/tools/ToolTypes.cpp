#include "game/tools/ToolTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/tools/RagdollCreator.h"

namespace zarvik {

void RegisterToolTypes() {
    zk::ComponentRegistry::Register<RagdollCreator>();
}

}  // namespace zarvik
