#pragma once
// Jitters a transform's local position: each value shakes for its duration
// (then rests for its delay), picking per axis an offset of -posScale or 0
// every 1/freqScale seconds of step time.
#include <vector>

#include "engine/core/Transform.h"
#include "game/effects/EffectBase.h"

namespace zarvik {

struct EffectShakeValue {
    float delay = 0;
    float duration = 0;
    zk::Vector3 freqScale{1, 1, 1};
    zk::Vector3 posScale{1, 1, 1};
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("duration", duration);
        v("freqScale", freqScale);
        v("posScale", posScale);
    }
};

class EffectShakePosition : public EffectBase {
    ZK_COMPONENT(EffectShakePosition, EffectBase)
public:
    zk::Ref<zk::Transform> target;
    zk::Vector3 initPos;
    std::vector<EffectShakeValue> values;
    zk::Vector3 random;
    zk::Vector3 randomTime{-1, -1, -1};
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("initPos", initPos);
        v("values", values);
        v("random", random);
        v("randomTime", randomTime);
    }
    void Init(float initTime) override;
    void Stop() override;
    bool ManualUpdate(float dt) override;

private:
    void Shake(size_t i, float dt);
    int index_ = -1;
};

}  // namespace zarvik
