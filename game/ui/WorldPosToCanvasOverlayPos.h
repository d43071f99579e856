#pragma once
// Keeps a HUD element over a point of the world (a label above a unit's
// head): each call moves it toward that point's place on the screen-overlay
// canvas, eased by `lerpRatio` unless asked to jump.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class WorldPosToCanvasOverlayPos : public zk::Component {
    ZK_COMPONENT(WorldPosToCanvasOverlayPos, zk::Component)
public:
    zk::Vector3 worldOffset;  ///< metres, added to the world point
    zk::Vector3 uiOffset;     ///< canvas units, added on the screen
    float lerpRatio = 0.4f;   ///< share of the remaining way per call

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("worldOffset", worldOffset);
        v("uiOffset", uiOffset);
        v("lerpRatio", lerpRatio);
    }

    void SetWorldPos(const zk::Vector3& pos, bool forceSet);
};

}  // namespace zarvik
