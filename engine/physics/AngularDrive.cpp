#include "engine/physics/AngularDrive.h"

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

namespace zk::physics {

// The type marks a drive: the solver's passes visit only constraints of this
// type (the others are rows), see IslandSolver.
AngularDrive::AngularDrive(btRigidBody& bodyA, btRigidBody& bodyB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, bodyA, bodyB) {
    setUserConstraintType(kUserType);
    softMass_.setIdentity();
    invInertiaA_.setIdentity();
    invInertiaB_.setIdentity();
    bias_.setZero();
}

void AngularDrive::SetDrive(const DriveDesc& drive, DriveError error) {
    spring_ = std::fmax(0.0f, drive.spring);
    damper_ = std::fmax(0.0f, drive.damper);
    maxForce_ = std::fmax(0.0f, drive.maximumForce);
    error_ = error;
}

void AngularDrive::getInfo1(btConstraintInfo1* info) {
    // No solver rows: the block is solved in solveConstraintObsolete. getInfo1
    // runs once per step before the iterations, so the block is built here.
    info->m_numConstraintRows = 0;
    info->nub = 0;
    prepared_ = false;
    warm_ = accumulated_;
    accumulated_.setZero();
}

void AngularDrive::getInfo2(btConstraintInfo2*) {}

void AngularDrive::Prepare(btScalar h) {
    prepared_ = true;
    if (!active() || h <= 0) {
        maxImpulse_ = 0;
        return;
    }
    const btQuaternion qA = m_rbA.getOrientation();
    const btQuaternion qB = m_rbB.getOrientation();
    // Error rotation in A's frame: E = qA^-1 qB R_target, so that qA E is the
    // goal. Its rotation vector, turned to world, is -C.
    btQuaternion e = qA.inverse() * qB * target_;
    if (e.getW() < 0) e = -e;
    btVector3 v(e.getX(), e.getY(), e.getZ());
    btScalar s = v.length();
    btVector3 r(0, 0, 0);
    if (s > btScalar(1e-9)) {
        btScalar w = btClamped(e.getW(), btScalar(-1), btScalar(1));
        btScalar angle = 2 * std::atan2(s, w);
        btScalar magnitude = error_ == DriveError::Angle ? angle : 2 * std::sin(angle / 2);
        r = quatRotate(qA, v / s) * magnitude;
    }
    const btScalar k = spring_, c = damper_;
    // Soft constraint: gamma = 1/(h(c + hk)), beta = hk/(c + hk).
    gamma_ = 1 / (h * (c + h * k));
    btScalar betaOverH = k / (c + h * k);
    bias_ = -r * betaOverH;
    invInertiaA_ = m_rbA.getInvInertiaTensorWorld();
    invInertiaB_ = m_rbB.getInvInertiaTensorWorld();
    btMatrix3x3 K = invInertiaA_ + invInertiaB_;
    K[0][0] += gamma_;
    K[1][1] += gamma_;
    K[2][2] += gamma_;
    softMass_ = K.inverse();
    maxImpulse_ = std::isfinite(maxForce_) ? btScalar(maxForce_) * h : BT_LARGE_FLOAT;
}

void AngularDrive::solveConstraintObsolete(btSolverBody& bodyA, btSolverBody& bodyB,
                                           btScalar timeStep) {
    Solve(bodyA, bodyB, timeStep);
}

void AngularDrive::Solve(btSolverBody& bodyA, btSolverBody& bodyB, btScalar timeStep) {
    const btVector3 zero(0, 0, 0);
    if (!prepared_) {
        Prepare(timeStep);
        if (maxImpulse_ <= 0) return;
        // Warm start from last step's impulse: a drive holding a steady load
        // (a limb against gravity) starts near its answer, which the few
        // iterations of a stiff chain would not reach from zero.
        btVector3 w = warm_ * kWarmStart;
        btScalar len = w.length();
        if (len > maxImpulse_) w *= maxImpulse_ / len;
        if (!w.fuzzyZero()) {
            accumulated_ = w;
            bodyA.internalApplyImpulse(zero, invInertiaA_ * w, 1);
            bodyB.internalApplyImpulse(zero, invInertiaB_ * -w, 1);
        }
    }
    if (maxImpulse_ <= 0) return;
    btVector3 wA, wB;
    bodyA.getAngularVelocity(wA);
    bodyB.getAngularVelocity(wB);
    if (bodyA.m_originalBody) wA += bodyA.m_externalTorqueImpulse;
    if (bodyB.m_originalBody) wB += bodyB.m_externalTorqueImpulse;
    btVector3 rhs = wA - wB + bias_ + accumulated_ * gamma_;
    btVector3 impulse = -(softMass_ * rhs);
    btVector3 total = accumulated_ + impulse;
    btScalar len = total.length();
    if (len > maxImpulse_) total *= maxImpulse_ / len;
    impulse = total - accumulated_;
    accumulated_ = total;
    bodyA.internalApplyImpulse(zero, invInertiaA_ * impulse, 1);
    bodyB.internalApplyImpulse(zero, invInertiaB_ * -impulse, 1);
}

}  // namespace zk::physics
