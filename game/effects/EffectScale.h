/*
 * Declares a scale track that recomputes its result from originalScale, which Init reads from the
 * target. ManualUpdate needs that base first, then advances and passes the interpolated scale to
 * SetScale. Its values have no relative mode, so each one names a final scale.
 */
#pragma once
// Scales a transform through local scales on selected axes.
#include <vector>

#include "engine/core/Transform.h"
#include "game/effects/EaseType.h"
#include "game/effects/EffectBase.h"

namespace zarvik {

struct EffectScaleValue {
    float delay = 0;
    float duration = 1;
    zk::Vector3 scale{1, 1, 1};
    EaseType easeType = EaseType::Linear;
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("duration", duration);
        v("scale", scale);
        v("easeType", easeType);
    }
};

class EffectScale : public EffectBase {
    ZK_COMPONENT(EffectScale, EffectBase)
public:
    zk::Ref<zk::Transform> target;
    std::vector<EffectScaleValue> values{EffectScaleValue{}};
    // An axis switched off keeps the target's current scale, leaving it to other code.
    bool setX = true, setY = true, setZ = true;
    zk::Vector3 originalScale{1, 1, 1};
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("values", values);
        v("setX", setX);
        v("setY", setY);
        v("setZ", setZ);
        v("originalScale", originalScale);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;
    void SetScale(const zk::Vector3& scale);
};

}  // namespace zarvik
