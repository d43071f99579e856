#pragma once
// A capsule: a cylinder with half-sphere caps; its height counts the caps.
#include "engine/physics/AxialCollider.h"

namespace zk {

class CapsuleCollider : public AxialCollider {
    ZK_COMPONENT(CapsuleCollider, AxialCollider)
public:
    physics::ShapeDesc Shape() const override;
};

}  // namespace zk
