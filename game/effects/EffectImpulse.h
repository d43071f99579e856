#pragma once
// Camera shakes: each value generates an impulse on the impulse source of the
// track's object; moments chain delay and duration.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/effects/EffectBase.h"
#include "game/effects/EffectTrigger.h"

namespace zk {
class ImpulseSource;
}

namespace zarvik {

struct EffectImpulseValue {
    float delay = 0;
    float duration = 0;
    zk::Vector3 velocity{0, -1, 0};
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("duration", duration);
        v("velocity", velocity);
    }
};

class EffectImpulse : public EffectBase {
    ZK_COMPONENT(EffectImpulse, EffectBase)
public:
    std::vector<EffectImpulseValue> values{EffectImpulseValue{}};
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("values", values);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;

private:
    zk::Ref<zk::ImpulseSource> impulseSource_;
    TriggerClock clock_;
};

}  // namespace zarvik
