#include "engine/physics/JointLimit.h"

namespace zk::physics {

JointLimit::JointLimit(btRigidBody& rbA, btRigidBody& rbB, const btTransform& frameInA,
                       const btTransform& frameInB)
    : btGeneric6DofSpring2Constraint(rbA, rbB, frameInA, frameInB, RO_XYZ) {}

JointLimit::JointLimit(btRigidBody& rbB, const btTransform& frameInB)
    : btGeneric6DofSpring2Constraint(rbB, frameInB, RO_XYZ) {}

bool JointLimit::anchorsLocked() const {
    for (int i = 0; i < 3; ++i)
        if (m_linearLimits.m_lowerLimit[i] != m_linearLimits.m_upperLimit[i] ||
            m_linearLimits.m_enableMotor[i] || m_linearLimits.m_enableSpring[i])
            return false;
    return true;
}

bool JointLimit::anchorsOnly() const {
    if (!anchorsLocked()) return false;
    for (const btRotationalLimitMotor2& angle : m_angularLimits)
        if (!(angle.m_loLimit > angle.m_hiLimit) || angle.m_enableMotor || angle.m_enableSpring)
            return false;
    return true;
}

void JointLimit::getInfo1(btConstraintInfo1* info) {
    directRows_ = anchorsOnly();
    if (!directRows_) {
        btGeneric6DofSpring2Constraint::getInfo1(info);
        // A limited angle far from both of its ends sits this step out.
        const btVector3 spin = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
        bool anglesSitOut = true;
        for (int i = 0; i < 3; ++i) {
            btRotationalLimitMotor2& angle = m_angularLimits[i];
            if (angle.m_enableMotor || angle.m_enableSpring) anglesSitOut = false;
            if (angle.m_currentLimit != 4 || angle.m_enableMotor || angle.m_enableSpring) {
                anglesSitOut = anglesSitOut && angle.m_currentLimit == 0;
                continue;
            }
            const btScalar margin =
                kEndMargin + btFabs(spin.dot(m_calculatedAxis[i])) * kEndHorizon;
            const btScalar fromLow = angle.m_currentLimitError;      // angle - low end
            const btScalar fromHigh = -angle.m_currentLimitErrorHi;  // high end - angle
            if (fromLow > margin && fromHigh > margin) {
                angle.m_currentLimit = 0;
                info->m_numConstraintRows -= 2;
            } else {
                anglesSitOut = false;
            }
        }
        // With every angle out of it (and the anchors locked), Bullet's rows
        // are those of the same joint with its angles free: its anchors'
        // rows, which are made below as for a ball joint.
        directRows_ = anglesSitOut && anchorsLocked();
        return;
    }
    // Bullet's transforms and linear errors; its angles only feed angular
    // rows, motors and springs, of which there are none. A free angle tests
    // as no limit whatever its value.
    const btTransform& transA = m_rbA.getCenterOfMassTransform();
    const btTransform& transB = m_rbB.getCenterOfMassTransform();
    m_calculatedTransformA = transA * m_frameInA;
    m_calculatedTransformB = transB * m_frameInB;
    calculateLinearInfo();
    const btScalar miA = getRigidBodyA().getInvMass();
    const btScalar miB = getRigidBodyB().getInvMass();
    m_hasStaticBody = (miA < SIMD_EPSILON) || (miB < SIMD_EPSILON);
    const btScalar miS = miA + miB;
    m_factA = miS > btScalar(0.f) ? miB / miS : btScalar(0.5f);
    m_factB = btScalar(1.0f) - m_factA;
    for (btRotationalLimitMotor2& angle : m_angularLimits) {
        angle.m_currentLimit = 0;
        angle.m_currentLimitError = 0;
    }
    info->m_numConstraintRows = 3;  // one locked row per linear axis
    info->nub = 0;
}

void JointLimit::getInfo2(btConstraintInfo2* info) {
    if (!directRows_) {
        btGeneric6DofSpring2Constraint::getInfo2(info);
        return;
    }
    // Bullet's locked translational row (its limit code with every angle
    // free: rotations about the other axes allowed, so no mass weighting).
    const btTransform& transA = m_rbA.getCenterOfMassTransform();
    const btTransform& transB = m_rbB.getCenterOfMassTransform();
    const btVector3 relB = m_calculatedTransformB.getOrigin() - transB.getOrigin();
    const btVector3 relA = m_calculatedTransformA.getOrigin() - transA.getOrigin();
    for (int i = 0; i < 3; ++i) {
        const int srow = i * info->rowskip;
        const btVector3 axis = m_calculatedTransformA.getBasis().getColumn(i);
        const int flags = m_flags >> (i * BT_6DOF_FLAGS_AXIS_SHIFT2);
        const btScalar stopCFM =
            (flags & BT_6DOF_FLAGS_CFM_STOP2) ? m_linearLimits.m_stopCFM[i] : info->cfm[0];
        const btScalar stopERP =
            (flags & BT_6DOF_FLAGS_ERP_STOP2) ? m_linearLimits.m_stopERP[i] : info->erp;
        for (int k = 0; k < 3; ++k) {
            info->m_J1linearAxis[srow + k] = axis[k];
            info->m_J2linearAxis[srow + k] = -axis[k];
        }
        const btVector3 tmpA = relA.cross(axis);
        const btVector3 tmpB = relB.cross(axis);
        for (int k = 0; k < 3; ++k) {
            info->m_J1angularAxis[srow + k] = tmpA[k];
            info->m_J2angularAxis[srow + k] = -tmpB[k];
        }
        info->m_constraintError[srow] =
            info->fps * stopERP * m_linearLimits.m_currentLimitError[i] * 1;
        info->m_lowerLimit[srow] = -SIMD_INFINITY;
        info->m_upperLimit[srow] = SIMD_INFINITY;
        info->cfm[srow] = stopCFM;
    }
}

}  // namespace zk::physics
