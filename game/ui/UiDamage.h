#pragma once
// A damage pop-up: shown by its owner, it takes itself away after one second
// of scaled time. Where it stands and what it reads are the owner's business
// (a UiNumber and a WorldPosToCanvasOverlayPos beside it).
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/app/ManualCoroutine.h"

namespace zarvik {

class UiDamage : public zk::Component {
    ZK_COMPONENT(UiDamage, zk::Component)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("curve", curve_);
    }

    /// Starts the one-second life; the arguments are the owner's to use.
    void SetDamage(const zk::Vector3& pos, float damage);

    void Update() override;

private:
    Routine CoLife();

    zk::AnimationCurve curve_;
    std::optional<ManualCoroutine> co_;
};

}  // namespace zarvik
