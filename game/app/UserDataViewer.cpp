/*
 * Points userData either at a record this component loads and owns, or at the one shared through
 * Registries.
 */
#include "game/app/UserDataViewer.h"

#include "engine/core/GameObject.h"
#include "game/app/Registries.h"

namespace zarvik {

ZK_COMPONENT_IMPL(UserDataViewer)

void UserDataViewer::Refresh(bool playing) {
    if (!playing && !set) {
        loaded_ = UserData::Load();
        userData = loaded_.get();
        set = true;
        return;
    }
    userData = Registries::user;
}

}  // namespace zarvik
