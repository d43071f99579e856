#pragma once
// Calls named actions (EffectActions) at chained moments: each value's delay
// counts from the previous value's moment.
#include <string>
#include <vector>

#include "game/effects/EffectBase.h"
#include "game/effects/EffectTrigger.h"

namespace zarvik {

struct EffectActionValue {
    float delay = 0;                  // s after the previous value's moment
    std::vector<std::string> action;  // names registered with EffectActions
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("action", action);
    }
};

class EffectAction : public EffectBase {
    ZK_COMPONENT(EffectAction, EffectBase)
public:
    std::vector<EffectActionValue> values;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("values", values);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;

private:
    TriggerClock clock_;
};

}  // namespace zarvik
