#pragma once
// An ice floe. The floe's body is kinematic: the lake heaves it up and down
// (buoyancy, its weight, what stands on it, the water's drag), so the
// fighters on it stand on firm ice. The floe counts the downward push of
// whatever touches it during a step, the load the lake weighs it down with.
#include "engine/core/Component.h"

namespace zarvik {

class Level_Ice_Block : public zk::Component {
    ZK_COMPONENT(Level_Ice_Block, zk::Component)
public:
    float heaveSpeed = 0;  // m/s, up

    /// The downward impulse (N s) pressed on the floe since the last call.
    float TakeLoad() {
        const float l = load_;
        load_ = 0;
        return l;
    }
    void OnCollisionEnter(const zk::Collision& collision) override { Press(collision); }
    void OnCollisionStay(const zk::Collision& collision) override { Press(collision); }

private:
    void Press(const zk::Collision& collision);
    float load_ = 0;
};

}  // namespace zarvik
