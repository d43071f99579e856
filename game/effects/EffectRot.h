/*
 * Declares a rotation track that recomputes its pose from a recorded base. Init stores
 * originalRot, so it must precede ManualUpdate, which restores that base, advances the clock and
 * sends interpolated rotations to SetRot.
 */
#pragma once
// Turns a transform through rotations (spherical interpolation that may
// overshoot with overshooting eases), world or local, on selected axes.
#include <vector>

#include "engine/core/Transform.h"
#include "game/effects/EaseType.h"
#include "game/effects/EffectBase.h"

namespace zarvik {

struct EffectRotValues {
    float delay = 0;
    float duration = 1;
    zk::Quaternion rot;
    EaseType easeType = EaseType::Linear;
    bool relative = false;
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("duration", duration);
        v("rot", rot);
        v("easeType", easeType);
        v("relative", relative);
    }
};

class EffectRot : public EffectBase {
    ZK_COMPONENT(EffectRot, EffectBase)
public:
    zk::Ref<zk::Transform> target;
    std::vector<EffectRotValues> values{EffectRotValues{}};
    // Governs both the reading of originalRot and the writes in SetRot, which must use the same
    // space.
    bool useWorld = true;
    // These switch Euler angles, not quaternion components; in an absolute segment an angle
    // switched off keeps its current value.
    bool setX = true, setY = true, setZ = true;
    zk::Quaternion originalRot;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("values", values);
        v("useWorld", useWorld);
        v("setX", setX);
        v("setY", setY);
        v("setZ", setZ);
        v("originalRot", originalRot);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;
    void SetRot(const zk::Quaternion& rot, bool relative);
};

}  // namespace zarvik
