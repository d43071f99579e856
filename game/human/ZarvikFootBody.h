#pragma once
// Ground contact of one of the player's feet: counts the current contacts
// with anything that is not part of the player and raises `se` when the foot
// lands (its count leaves 0), which the walking cycle turns into one
// footstep sound.
#include "engine/core/Component.h"

namespace zarvik {

class ZarvikFootBody : public zk::Component {
    ZK_COMPONENT(ZarvikFootBody, zk::Component)
public:
    int touchCount = 0;
    bool se = true;  // a footstep sound is due

    void OnCollisionEnter(const zk::Collision& collision) override;
    void OnCollisionExit(const zk::Collision& collision) override;
};

}  // namespace zarvik
