#pragma once
// The level's battle camera: owns the rig parts (virtual camera, target
// group, impulse source), picks the lens by screen orientation and keeps the
// look-at helper turned toward the viewer. Whom it frames is the level's
// choice (ZarvikLevel fills the target group and the look-at target); the
// view is anchored on the player's hips.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/app/IntState.h"

namespace zk {
class VirtualCamera;
class CameraTargetGroup;
class ImpulseSource;
}  // namespace zk

namespace zarvik {

class ZarvikCamera : public zk::Component {
    ZK_COMPONENT(ZarvikCamera, zk::Component)
public:
    static constexpr int ScreenState_Height = 1;  // portrait or square
    static constexpr int ScreenState_Width = 2;   // landscape

    zk::Ref<zk::VirtualCamera> vc;
    zk::Ref<zk::CameraTargetGroup> targetGroup;
    zk::Ref<zk::ImpulseSource> impulse;
    zk::Ref<zk::Transform> lookAtTarget;
    float fovH = 100;  // vertical degrees on a portrait screen
    float fovW = 60;   // vertical degrees on a landscape screen

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("vc", vc);
        v("targetGroup", targetGroup);
        v("impulse", impulse);
        v("lookAtTarget", lookAtTarget);
        v("fovH", fovH);
        v("fovW", fovW);
    }

    void Init();
    void ManualUpdate();
    /// The orientation rule for a screen of width x height pixels.
    void UpdateScreen(int width, int height);
    void FixedUpdate() override;

    /// A shake of the running level's battle camera, if there is one.
    static void Shake(const zk::Vector3& velocity);

    const IntState& screenState() const { return screenState_; }

private:
    IntState screenState_;
};

}  // namespace zarvik
