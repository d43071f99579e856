#pragma once
// Shows the user record for inspection (scene JSON dumps, the debugger):
// while the game plays it mirrors Registries::user every frame. Tools that run the
// scene without playing call Refresh(false), which loads the stored record
// once.
#include <memory>

#include "engine/core/Component.h"
#include "game/app/UserData.h"

namespace zarvik {

class UserDataViewer : public zk::Component {
    ZK_COMPONENT(UserDataViewer, zk::Component)
public:
    UserData* userData = nullptr;

    void Update() override { Refresh(true); }
    /// Outside play the first call loads the stored record; every other call
    /// takes Registries::user.
    void Refresh(bool playing);

private:
    bool set = false;
    std::unique_ptr<UserData> loaded_;
};

}  // namespace zarvik
