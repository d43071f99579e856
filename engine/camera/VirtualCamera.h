#pragma once
// Drives a scene camera (the main camera unless `output` is set). The view
// direction is fixed by `followOffset` (the camera looks back along it), so a
// stick read relative to the camera keeps its meaning while the view moves.
// Each update it solves for the closest pose that frames everything it
// follows: the anchor (`follow`, else the first member of the follow group)
// stays inside a vertical band of the screen, every member's sphere (and the
// `lookAt` target's) stays inside the screen less its margins, and the camera
// backs off from `followOffset`'s length only as far as that needs. The pose
// is damped, then the anchor is clamped back into its band, so the anchor
// never leaves the frame however fast it moves. Runs in LateUpdate, after
// game code has moved the targets; the damping uses scaled time, so the view
// holds still while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zk {

class Camera;
class CameraTargetGroup;

class VirtualCamera : public Component {
    ZK_COMPONENT(VirtualCamera, Component)
public:
    /// What is framed: a target group and any transform; `follow`, when set,
    /// is the anchor, else the group's first member is.
    Ref<CameraTargetGroup> followGroup;
    Ref<Transform> follow;
    float followRadius = 0;  ///< metres, the anchor's sphere when it is `follow`
    Ref<Transform> lookAt;   ///< framed too, as a sphere of `lookAtRadius`
    Ref<Camera> output;
    Vector3 followOffset{0, 6,
                         -6};  ///< world metres from the anchor: direction and closest distance
    float positionDamping = 0.25f;  ///< seconds to close most of the gap; 0 snaps
    float fieldOfView = 60;         ///< vertical lens angle, degrees
    float framingPadding = 1.15f;   ///< every member's radius is scaled by this
    float minDistance = 2;          ///< metres from the anchor along the view
    float maxDistance = 40;
    float lookAtRadius = 0.5f;  ///< metres
    /// Share of each half of the screen kept clear at the sides and top, and
    /// at the bottom (where the finger and the stick are).
    float screenMargin = 0.08f;
    float bottomMargin = 0.08f;
    /// Where the anchor sits, in viewport units from -1 (bottom) to 1 (top):
    /// preferred height and the band it is held in.
    float anchorY = 0;
    float anchorMinY = -0.4f;
    float anchorMaxY = 0.4f;
    bool listenImpulses = true;
    /// The camera never goes below this height (metres); a lake keeps the
    /// view above its water. Not scene data: set by level scripts.
    float minHeight = -1e30f;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("followGroup", followGroup);
        v("follow", follow);
        v("followRadius", followRadius);
        v("lookAt", lookAt);
        v("output", output);
        v("followOffset", followOffset);
        v("positionDamping", positionDamping);
        v("fieldOfView", fieldOfView);
        v("framingPadding", framingPadding);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("lookAtRadius", lookAtRadius);
        v("screenMargin", screenMargin);
        v("bottomMargin", bottomMargin);
        v("anchorY", anchorY);
        v("anchorMinY", anchorMinY);
        v("anchorMaxY", anchorMaxY);
        v("listenImpulses", listenImpulses);
    }

    /// One update of `dt` seconds; LateUpdate calls it with the scaled frame time.
    void UpdateCamera(float dt);
    /// Jumps to the undamped pose on the next update (a cut).
    void Snap() { hasPose_ = false; }

    /// The pose before the shake, and the camera's forward axis with it.
    const Vector3& position() const { return position_; }
    const Quaternion& rotation() const { return rotation_; }
    Vector3 forward() const { return rotation_ * Vector3::forward(); }
    /// The camera actually driven (output or the main camera), or null.
    Camera* target() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Lens;
    Lens MakeLens() const;
    /// Where the camera wants to be (world metres), and the anchor it frames.
    Vector3 Desired(const Lens& lens, Vector3& anchor, float& anchorRadius) const;
    /// `position` moved the least along the view's right and up axes (and
    /// back along it) so the anchor's sphere sits inside the frame less its
    /// margins and, with `band`, its centre inside the anchor's band.
    Vector3 ClampAnchor(const Lens& lens, Vector3 position, const Vector3& anchor,
                        float anchorRadius, bool band) const;

    Vector3 position_{};
    Quaternion rotation_ = Quaternion::identity();
    bool hasPose_ = false;
};

}  // namespace zk
