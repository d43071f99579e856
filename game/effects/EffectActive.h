#pragma once
// Switches an object on and off at chained moments, with an optional state
// to take when the playback starts and when it is stopped.
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "game/effects/EffectBase.h"
#include "game/effects/EffectTrigger.h"

namespace zarvik {

struct EffectActiveValue {
    float delay = 0;
    bool active = false;
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("active", active);
    }
};

class EffectActive : public EffectBase {
    ZK_COMPONENT(EffectActive, EffectBase)
public:
    enum class InitAction : std::int32_t { None = 0, SetActive = 1, SetInactive = 2 };
    using StopAction = InitAction;
    zk::Ref<zk::Transform> target;
    InitAction initAction = InitAction::None;
    StopAction stopAction = StopAction::None;
    std::vector<EffectActiveValue> values;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("initAction", initAction);
        v("stopAction", stopAction);
        v("values", values);
    }
    void Init(float initTime) override;
    void Stop() override;
    bool ManualUpdate(float dt) override;

private:
    void Apply(InitAction action);
    TriggerClock clock_;
};

}  // namespace zarvik
