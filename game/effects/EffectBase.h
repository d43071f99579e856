#pragma once
// Base of the effect player's tracks. Each track keeps its own clock: Init
// sets it (to minus the player's delay), every ManualUpdate first advances it
// by speed x dt and then does the track's work, and answers true while the
// clock is within the track's length.
#include "engine/core/Component.h"

namespace zarvik {

class EffectBase : public zk::Component {
    ZK_COMPONENT(EffectBase, zk::Component)
public:
    float speed = 1;  // the track's own rate, on top of the player's
    float time = 0;   // s, the track's clock

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("speed", speed);
        v("time", time);
    }

    virtual void Init(float initTime) { time = initTime; }
    virtual void Stop() {}
    /// dt is the player's step (already times the player's speed).
    virtual bool ManualUpdate(float dt) {
        (void)dt;
        return false;
    }

protected:
    void Advance(float dt) { time += speed * dt; }
};

}  // namespace zarvik
