#pragma once
// Turns collider descriptions into one Bullet shape with its mass properties.
// Mass is spread by volume (uniform density); capsules get the inertia of a
// cylinder with two hemispherical caps and cylinders that of a solid
// cylinder, not Bullet's bounding-box values.
#include <LinearMath/btTransform.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace zk::physics {

struct BuiltShape {
    btCollisionShape* shape = nullptr;                     // the root shape (owned by 'owned')
    std::vector<std::unique_ptr<btCollisionShape>> owned;  // one per collider, then the root
    std::unique_ptr<btCollisionShape> empty;  // stands in for disabled compound children
    btVector3 centerOfMass{0, 0, 0};          // body frame, metres
    btVector3 inertiaPerKg{1, 1, 1};          // diagonal, about the centre of mass, m^2
    bool compound = false;                    // child index of a contact names the collider
    float boundingRadius = 0;                 // metres, from the centre of mass
};

class ShapeBuilder {
public:
    static BuiltShape Build(std::span<const ColliderDesc> colliders);
    /// Volume (m^3) and the principal inertia per kg in the shape's frame.
    static void MassProperties(const ShapeDesc& shape, float& volume, btVector3& inertiaPerKg,
                               btVector3& localCentroid);
};

}  // namespace zk::physics
