#pragma once
// The older, scale-based eye: one body turned toward `target` by its
// controller, and a blink shown by squashing `scaleRoot` shut and easing it
// open again. Kept beside ZarvikEye2 (the eye the pool hands out) for heads
// built that way.
#include "engine/core/Component.h"
#include "game/app/StateValue.h"
#include "game/human/IZarvikEye.h"

namespace zk {
class ConfigurableJoint;
}

namespace zarvik {

class PidRot;
class ZarvikHuman;

class ZarvikEye : public zk::Component, public IZarvikEye {
    ZK_COMPONENT(ZarvikEye, zk::Component)
public:
    enum class BlinkState : int32_t { Open = 0, Close = 1 };
    zk::Ref<zk::Transform> scaleRoot;
    zk::Ref<zk::Rigidbody> body;
    zk::Ref<zk::ConfigurableJoint> joint;
    zk::Ref<PidRot> pidRot;
    zk::Ref<ZarvikHuman> human;  // not used
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("scaleRoot", scaleRoot);
        v("body", body);
        v("joint", joint);
        v("pidRot", pidRot);
        v("human", human);
    }

    float openDuration() const override { return openDuration_; }
    void SetOpenDuration(float seconds) override { openDuration_ = seconds; }
    zk::Transform* target() const override { return target_.get(); }
    void SetTarget(zk::Transform* t) override { target_ = t; }
    void Init(zk::Rigidbody* connectedBody) override;
    void SetKill() override { killed_ = true; }
    void FixedUpdate() override;
    const StateValue<BlinkState>& blinkState() const { return blinkState_; }

private:
    void UpdateBlink(float dt);
    zk::Ref<zk::Transform> target_;
    float openDuration_ = 0;
    StateValue<BlinkState> blinkState_;
    bool killed_ = false;
};

}  // namespace zarvik
