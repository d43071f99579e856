#pragma once
// A one-sided distance limit: the anchors of A and B (or the world) may come
// as close as they like but never farther apart than a length, as a rope
// holds. One solver row, present only while the rope is taut, that can only
// pull. The rope simulator hands it the load of heavy bodies that hang on
// light particles.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace zk::physics {

class RopeLimit : public btTypedConstraint {
public:
    /// Anchors in the bodies' centre-of-mass frames (B's in the world when B
    /// is Bullet's fixed body); 'length' in metres.
    RopeLimit(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& anchorA,
              const btVector3& anchorB, btScalar length);

    void SetLength(btScalar length) { length_ = length; }
    btScalar length() const { return length_; }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 anchorA_, anchorB_;
    btScalar length_;
};

}  // namespace zk::physics
