#pragma once
// One hit, built by whoever strikes (the sword, an explosion, a saw) and
// handed to the owner of the struck unit.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class ZarvikUnit;
class RagdollJoint;

struct ZarvikAttackData {
    zk::Ref<ZarvikUnit> fromUnit;  // null for environmental damage
    zk::Ref<ZarvikUnit> toUnit;
    zk::Ref<RagdollJoint> toJoint;       // the body part hit
    std::optional<zk::Vector3> toPoint;  // world contact point; sword hits only
};

/// Name of the body part hit, for logs; empty while the joint type is unknown
/// to this build.
std::string BodyPartName(const ZarvikAttackData& attackData);

}  // namespace zarvik
