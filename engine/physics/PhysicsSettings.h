#pragma once
// Process-wide physics settings behind the Physics facade; each world's
// PhysicsSystem applies them when their version changes.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace zk::detail {

struct PhysicsSettingsData {
    Vector3 gravity{0, -9.81f, 0};
    int solverIterations = 6;
    int velocityIterations = 1;
    float maxAngularVelocity = 7;
    bool autoSimulation = true;
    std::uint32_t layerMask[physics::kLayerCount];
    int version = 0;
    PhysicsSettingsData() {
        for (auto& m : layerMask) m = 0xffffffffu;
    }
};

PhysicsSettingsData& PhysicsSettings();

}  // namespace zk::detail
