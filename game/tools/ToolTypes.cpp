#include "game/tools/ToolTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/tools/AimShoot.h"
#include "game/tools/MeshCutterV1.h"
#include "game/tools/ObjFileReader.h"
#include "game/tools/PlayerHand.h"
#include "game/tools/PlayerHandTarget.h"
#include "game/tools/PlayerShootPos.h"
#include "game/tools/RagdollCreator.h"

namespace zarvik {

void RegisterToolTypes() {
    zk::ComponentRegistry::Register<RagdollCreator>();
    zk::ComponentRegistry::Register<MeshCutterV1>();
    zk::ComponentRegistry::Register<AimShoot>();
    zk::ComponentRegistry::Register<PlayerShootPos>();
    zk::ComponentRegistry::Register<PlayerHand>();
    zk::ComponentRegistry::Register<PlayerHandTarget>();
    ObjFileReader::RegisterAssetLoader();
}

}  // namespace zarvik
