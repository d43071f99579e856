/*
 * Draws a speed and direction in StartLevel, then turns the drum in physics steps.
 */
#include "game/levels/Level_Cylinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Cylinder)

void Level_Cylinder::StartLevel() {
    rotSpeed = static_cast<float>(zk::Random::Range(10, 30));
    if (zk::Random::Range(0.f, 1.f) < 0.5f) rotSpeed = -rotSpeed;
    time = 0;
}

// The angle comes from the total time, so rounding does not pile up: 1.5 s at 20 gives 30 degrees.
void Level_Cylinder::FixedUpdate() {
    time += zk::Time::fixedDeltaTime();
    if (body) body->MoveRotation(zk::Quaternion::Euler(0, 0, time * rotSpeed));
}

}  // namespace zarvik
