#pragma once
// Marks an object as a sound material; carries no data and does nothing.
#include "engine/core/Component.h"

namespace zarvik {

class ZarvikSoundMaterial : public zk::Component {
    ZK_COMPONENT(ZarvikSoundMaterial, zk::Component)
};

}  // namespace zarvik
