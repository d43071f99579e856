/*
 * Ties a copy to its pool and template: Set records both, Start makes a particle effect disable
 * its object when it stops, and OnDisable passes the copy to ReleaseItem.
 */
#include "game/app/ObjectsManagerItem.h"

#include "engine/render/ParticleSystem.h"
#include "game/app/ObjectsManager.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ObjectsManagerItem)

void ObjectsManagerItem::Set(ObjectsManager* owner, zk::GameObject* source) {
    manager_ = owner;
    prefab = source;
}

void ObjectsManagerItem::Start() {
    if (auto* particles = gameObject().GetComponent<zk::ParticleSystem>())
        particles->main.stopAction = zk::ParticleSystemStopAction::Disable;
}

void ObjectsManagerItem::OnDisable() {
    // Does nothing until Set has run.
    if (manager_ && prefab) manager_->ReleaseItem(&gameObject());
}

}  // namespace zarvik
