#pragma once
// A flash: the light switches on whenever the object is enabled and off once
// `duration` has passed (a time landing exactly on it still shows the light).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Light;
}

namespace zarvik {

class ZarvikLight : public zk::Component {
    ZK_COMPONENT(ZarvikLight, zk::Component)
public:
    bool useUnscaledTime = false;
    float duration = 0.4f;  // s

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("useUnscaledTime", useUnscaledTime);
        v("duration", duration);
    }

    void OnEnable() override;
    void Update() override;
    /// Advances the flash by dt seconds.
    void Step(float dt);
    float time() const { return time_; }

private:
    zk::Ref<zk::Light> light_;
    float time_ = 0;
};

}  // namespace zarvik
