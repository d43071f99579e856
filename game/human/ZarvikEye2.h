#pragma once
// A cartoon eye made of three small bodies (eyeball, upper and lower lid),
// each turned by its own rotation controller. The lids open to a random
// width and blink at random intervals; the eyeball turns toward `target`;
// on death the eye opens wide, the pupil shrinks and it stares at the camera.
// The human places the pooled eye on its head and steps the blink routine
// from its physics step; the drive runs every physics step by itself.
#include <optional>

#include "engine/core/Component.h"
#include "game/app/ManualCoroutine.h"
#include "game/human/IZarvikEye.h"

namespace zk {
class Renderer;
class ConfigurableJoint;
}  // namespace zk

namespace zarvik {

class PidRot;
class ZarvikLevel;

class ZarvikEye2 : public zk::Component, public IZarvikEye {
    ZK_COMPONENT(ZarvikEye2, zk::Component)
public:
    zk::Ref<zk::Rigidbody> body;  // the eye root's body, if it has one
    zk::Ref<zk::Rigidbody> upJoint;
    zk::Ref<zk::Rigidbody> downJoint;
    zk::Ref<zk::Rigidbody> whiteJoint;
    zk::Ref<zk::Transform> blackTrans;  // the pupil
    zk::Ref<PidRot> upPid, downPid, whitePid;
    float openRotX = 0;  // degrees: 0 shut, 45..90 open, 90 dead
    float openRotY = 0;  // degrees, sideways tilt of both lids
    zk::Ref<zk::Renderer> eyelidUpMesh, eyelidDownMesh;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("body", body);
        v("upJoint", upJoint);
        v("downJoint", downJoint);
        v("whiteJoint", whiteJoint);
        v("blackTrans", blackTrans);
        v("upPid", upPid);
        v("downPid", downPid);
        v("whitePid", whitePid);
        v("openRotX", openRotX);
        v("openRotY", openRotY);
        v("eyelidUpMesh", eyelidUpMesh);
        v("eyelidDownMesh", eyelidDownMesh);
    }

    float openDuration() const override { return openDuration_; }
    void SetOpenDuration(float seconds) override { openDuration_ = seconds; }
    zk::Transform* target() const override { return target_.get(); }
    void SetTarget(zk::Transform* t) override { target_ = t; }
    /// Joins the three bodies to `connectedBody` (the head) and starts blinking.
    void Init(zk::Rigidbody* connectedBody) override;
    void SetKill() override;
    /// One step of the blink routine.
    void ManualUpdate();
    void FixedUpdate() override;
    bool blinking() const { return coBlink_.has_value(); }

private:
    Routine CoBlink();
    zk::Ref<ZarvikLevel> level_;
    std::optional<ManualCoroutine> coBlink_;
    float openDuration_ = 0;
    zk::Ref<zk::Transform> target_;
};

}  // namespace zarvik
