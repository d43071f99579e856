#pragma once
// Plays a clip by asset name on an animator whose controller has a state of
// that name playing the "Default" slot: the clip goes into the slot through
// an override, then the animator cross-fades to the state.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Animator;
}

namespace zarvik {

class DynamicAnimationLoader : public zk::Component {
    ZK_COMPONENT(DynamicAnimationLoader, zk::Component)
public:
    zk::Ref<zk::Animator> animator;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("animator", animator);
    }

    /// False (with an error) when no clip of that name exists. The fade is
    /// always 0.1 s; the second argument does not change it.
    bool Play(const std::string& animationName, float fixedDuration = 0.1f);
    static constexpr float kFadeSeconds = 0.1f;
};

}  // namespace zarvik
