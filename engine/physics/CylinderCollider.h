#pragma once
// A solid cylinder with flat ends: drums and wheels roll on it smoothly where
// a hull would rock from facet to facet. Its height is flat end to flat end.
#include "engine/physics/AxialCollider.h"

namespace zk {

class CylinderCollider : public AxialCollider {
    ZK_COMPONENT(CylinderCollider, AxialCollider)
public:
    physics::ShapeDesc Shape() const override;
};

}  // namespace zk
