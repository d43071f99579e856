#pragma once
// Moves its object's body each fixed step: a kinematic one up and down (a
// stamper that lands on the ground and lifts off every 0.5 s), or a dynamic
// one spinning about y on the spot (a blade).
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace shared {

class BodyMover : public zk::Component {
    ZK_COMPONENT(BodyMover, zk::Component)
public:
    zk::Vector3 base;
    float lift = 0;  // metres, amplitude of the vertical motion
    float spin = 0;  // rad/s about y
    int step = 0;
    void FixedUpdate() override;
};

}  // namespace shared
