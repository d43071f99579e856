#pragma once
// Marks the point of a unit the camera frames.
#include "engine/core/Component.h"

namespace zarvik {

class ZarvikCameraTarget : public zk::Component {
    ZK_COMPONENT(ZarvikCameraTarget, zk::Component)
};

}  // namespace zarvik
