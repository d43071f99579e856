/*
 * Passes one focus change to the analytics and audio-ad services under each root of the world.
 */
#include "game/services/ServiceHooks.h"

#include "engine/core/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/OdeeoManager.h"

namespace zarvik {

void ServiceHooks::OnApplicationFocus(zk::World& world, bool hasFocus) {
    for (const auto& root : world.roots()) {
        for (FirebaseManager* f : root->GetComponentsInChildren<FirebaseManager>(true))
            f->OnApplicationFocus(hasFocus);
        // Losing focus counts as a pause: hasFocus false arrives as pauseStatus true.
        for (OdeeoManager* o : root->GetComponentsInChildren<OdeeoManager>(true))
            o->OnApplicationPause(!hasFocus);
    }
}

}  // namespace zarvik
