/*
 * Declares a position track whose result on the selected axes follows from its clock and a
 * recorded base, not from where the last step left the target. Init must run first: it may place
 * the target, then records originalPos. ManualUpdate restores that base, advances and replays the
 * segments through SetPos.
 */
#pragma once
// Moves a transform through positions, world or local, on selected axes;
// a relative segment adds its interpolated offset instead.
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "game/effects/EaseType.h"
#include "game/effects/EffectBase.h"

namespace zarvik {

struct EffectMoveValue {
    float delay = 0;
    float duration = 1;
    zk::Vector3 pos;
    EaseType easeType = EaseType::Linear;
    bool relative = false;
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("duration", duration);
        v("pos", pos);
        v("easeType", easeType);
        v("relative", relative);
    }
};

class EffectMove : public EffectBase {
    ZK_COMPONENT(EffectMove, EffectBase)
public:
    enum class InitAction : std::int32_t { None = 0, SetWorldPos = 1, SetLocalPos = 2 };
    zk::Ref<zk::Transform> target;
    InitAction initAction = InitAction::None;
    zk::Vector3 initPos;
    std::vector<EffectMoveValue> values{EffectMoveValue{}};
    // Chooses the space for originalPos and SetPos, and so for the values too. initAction picks
    // its own space, so initPos may be local while the track moves in world space.
    bool setWorld = false;
    bool setX = true, setY = true, setZ = true;
    zk::Vector3 originalPos;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("initAction", initAction);
        v("initPos", initPos);
        v("values", values);
        v("setWorld", setWorld);
        v("setX", setX);
        v("setY", setY);
        v("setZ", setZ);
        v("originalPos", originalPos);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;
    void SetPos(const zk::Vector3& pos, bool relative);
};

}  // namespace zarvik
