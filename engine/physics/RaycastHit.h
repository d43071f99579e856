#pragma once
#include "engine/math/Vector3.h"

namespace zk {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // metres from the ray origin
    Transform* transform() const;
};

}  // namespace zk
