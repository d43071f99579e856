/*
 * Keeps no offset of its own but reads it back from the material, so two Dash components on one
 * material add their speeds.
 */
#include "game/levels/Dash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/levels/ScrollOffset.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Dash)

void Dash::Update() {
    zk::Material* m = arrowMaterial.ptr.get();
    if (!m) return;
    m->SetMainTextureOffset(
        ScrollOffset(m->mainTextureOffset(), scrollSpeed * zk::Time::deltaTime()));
}

}  // namespace zarvik
