#pragma once
#include "engine/math/Vector3.h"

namespace zk {

class Collider;

/// One point of a contact, seen from the receiving body.
struct ContactPoint {
    Vector3 point;         // metres, world
    Vector3 normal;        // world, points from the other collider toward this one
    float separation = 0;  // metres, negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace zk
