#pragma once
// A grab tool for physics scenes: a tap grabs the body under the pointer, a
// position controller drags the grabbed point toward where the pointer ray
// crosses the plane z = 0, and a line shows the pull. Releasing drops it.
// Stand-alone: the game's levels do not use it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "game/human/PidSettings.h"

namespace zk {
class LineRenderer;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class PidPos;

class PlayerHand : public zk::Component {
    ZK_COMPONENT(PlayerHand, zk::Component)
public:
    PidSettings pidSettings{200, 20, 20};
    bool useGrabPos = true;      // pull the grabbed point, not the body's centre
    bool useHandTarget = false;  // only bodies marked with PlayerHandTarget
    zk::Ref<PidPos> pidPos;
    zk::Vector3 toPos;
    zk::Ref<zk::Rigidbody> targetRig;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("pidSettings", pidSettings);
        v("useGrabPos", useGrabPos);
        v("useHandTarget", useHandTarget);
    }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// Touch down along `ray`: grabs what it hits (if allowed).
    void Grab(const zk::Ray& ray);
    /// While held: the drag goal where `ray` crosses z = 0.
    void Drag(const zk::Ray& ray);
    void Release();
    /// The ray from the main camera through the pointer; false without them.
    static bool PointerRay(zk::Ray& ray);

private:
    zk::Vector3 grabPos_;  // the grabbed point in the body's frame
    zk::Ref<zk::LineRenderer> line_;
};

}  // namespace zarvik
