#pragma once
// Marks a body the hand tool may grab (when the tool asks for marks).
#include "engine/core/Component.h"

namespace zarvik {

class PlayerHandTarget : public zk::Component {
    ZK_COMPONENT(PlayerHandTarget, zk::Component)
};

}  // namespace zarvik
