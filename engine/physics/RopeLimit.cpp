#include "engine/physics/RopeLimit.h"

#include <algorithm>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace zk::physics {

namespace {
// Fraction of the overshoot taken back per step (as the joints' stops).
constexpr btScalar kErp = 0.8f;
}  // namespace

RopeLimit::RopeLimit(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& anchorA,
                     const btVector3& anchorB, btScalar length)
    : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, bodyA, bodyB),
      anchorA_(anchorA),
      anchorB_(anchorB),
      length_(length) {}

void RopeLimit::getInfo1(btConstraintInfo1* info) {
    const btVector3 pa = m_rbA.getCenterOfMassTransform() * anchorA_;
    const btVector3 pb = m_rbB.getCenterOfMassTransform() * anchorB_;
    // Slack: no row, so a loose rope neither pulls nor pushes.
    const bool taut = (pb - pa).length2() >= length_ * length_ * btScalar(0.9999);
    info->m_numConstraintRows = taut ? 1 : 0;
    info->nub = taut ? 5 : 6;
}

void RopeLimit::getInfo2(btConstraintInfo2* info) {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btVector3 ra = ta.getBasis() * anchorA_;
    const btVector3 rb = tb.getBasis() * anchorB_;
    const btVector3 d = (tb.getOrigin() + rb) - (ta.getOrigin() + ra);
    const btScalar dist = d.length();
    if (dist < SIMD_EPSILON) return;
    const btVector3 n = d / dist;  // from A toward B
    // C = |d| - length; dC/dt = n . (vB + wB x rB - vA - wA x rA).
    info->m_J1linearAxis[0] = -n.x();
    info->m_J1linearAxis[1] = -n.y();
    info->m_J1linearAxis[2] = -n.z();
    const btVector3 a = -ra.cross(n);
    info->m_J1angularAxis[0] = a.x();
    info->m_J1angularAxis[1] = a.y();
    info->m_J1angularAxis[2] = a.z();
    info->m_J2linearAxis[0] = n.x();
    info->m_J2linearAxis[1] = n.y();
    info->m_J2linearAxis[2] = n.z();
    const btVector3 b = rb.cross(n);
    info->m_J2angularAxis[0] = b.x();
    info->m_J2angularAxis[1] = b.y();
    info->m_J2angularAxis[2] = b.z();
    const btScalar overshoot = std::max(btScalar(0), dist - length_);
    info->m_constraintError[0] = -info->fps * kErp * overshoot;
    info->cfm[0] = 0;
    // It can only pull the anchors together.
    info->m_lowerLimit[0] = -SIMD_INFINITY;
    info->m_upperLimit[0] = 0;
}

}  // namespace zk::physics
