/*
 * Swaps a placeholder for a live copy of its template and remembers that copy.
 */
#include "game/battle/ZarvikSpawnPoint.h"

#include "engine/core/World.h"

namespace zarvik {

zk::GameObject* ZarvikSpawnPoint::spawned() const {
    return spawned_.get();
}

void ZarvikSpawnPoint::Init() {
    // Hidden before the prefab check, so a point without a template still loses its placeholder.
    if (dummyMesh) dummyMesh->SetActive(false);
    if (!prefab) return;
    zk::World* world = gameObject().world();
    if (!world) return;
    zk::Transform& self = transform();
    zk::GameObject* copy =
        world->Instantiate(*prefab, self.position(), self.rotation(), self.parent());
    copy->transform().SetLocalScale(self.localScale());
    spawned_ = copy;
}

ZK_COMPONENT_IMPL(ZarvikSpawnPoint)

}  // namespace zarvik
