/*
 * Holds a point of one body near a goal on the other by adding impulses to both during the
 * solver's passes. In each step getInfo1 first moves the last total into the warm start, then the
 * first Solve builds the block through Prepare, and each Solve corrects the running total. The
 * block stays fixed between passes, so new settings or points take effect in the next step.
 */
#include "engine/physics/LinearDrive.h"

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

namespace zk::physics {

namespace {

// Cross product as a matrix: Skew(r) * v equals r.cross(v).
btMatrix3x3 Skew(const btVector3& r) {
    return btMatrix3x3(0, -r.z(), r.y(), r.z(), 0, -r.x(), -r.y(), r.x(), 0);
}

}  // namespace

// The type marks a drive: the solver's passes visit only constraints of this
// type (the others are rows), see IslandSolver.
LinearDrive::LinearDrive(btRigidBody& bodyA, btRigidBody& bodyB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, bodyA, bodyB) {
    setUserConstraintType(kUserType);
    softMass_.setIdentity();
}

// Negative settings become 0, as does NaN, since fmax returns its other operand. An infinite
// maximum is kept and means no cap.
void LinearDrive::SetDrive(const DriveDesc& drive) {
    spring_ = std::fmax(0.0f, drive.spring);
    damper_ = std::fmax(0.0f, drive.damper);
    maxForce_ = std::fmax(0.0f, drive.maximumForce);
}

void LinearDrive::getInfo1(btConstraintInfo1* info) {
    // As AngularDrive: no solver rows, the block runs in solveConstraintObsolete.
    info->m_numConstraintRows = 0;
    info->nub = 0;
    prepared_ = false;
    // The old total must be saved before it is cleared. Clearing it also makes a drive that is
    // switched off report zero impulse.
    warm_ = accumulated_;
    accumulated_.setZero();
}

void LinearDrive::getInfo2(btConstraintInfo2*) {}

void LinearDrive::Prepare(btScalar h) {
    prepared_ = true;
    if (!active() || h <= 0) {
        maxImpulse_ = 0;
        return;
    }
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    rA_ = a.getBasis() * pointA_;
    rB_ = b.getBasis() * goalB_;
    const btVector3 C = (a.getOrigin() + rA_) - (b.getOrigin() + rB_);
    const btScalar k = spring_, c = damper_;
    // The early return keeps both divisors above zero. With k = 1000, c = 10 and h = 0.005, c + h
    // * k is 15, so gamma_ is about 13.3 and an offset of 0.01 m gives a bias of about 0.67 m/s.
    gamma_ = 1 / (h * (c + h * k));
    bias_ = C * (k / (c + h * k));
    // K = (1/mA + 1/mB) I - [rA] IA^-1 [rA] - [rB] IB^-1 [rB]
    const btMatrix3x3 sA = Skew(rA_), sB = Skew(rB_);
    btMatrix3x3 K = sA * m_rbA.getInvInertiaTensorWorld() * sA.transpose() +
                    sB * m_rbB.getInvInertiaTensorWorld() * sB.transpose();
    // gamma_ on the diagonal keeps K from being singular even when neither body can move.
    const btScalar invMass = m_rbA.getInvMass() + m_rbB.getInvMass() + gamma_;
    for (int i = 0; i < 3; ++i) K[i][i] += invMass;
    softMass_ = K.inverse();
    maxImpulse_ = std::isfinite(maxForce_) ? btScalar(maxForce_) * h : BT_LARGE_FLOAT;
}

void LinearDrive::Push(btSolverBody& bodyA, btSolverBody& bodyB, const btVector3& impulse) {
    bodyA.internalApplyImpulse(impulse * m_rbA.getInvMass(),
                               m_rbA.getInvInertiaTensorWorld() * rA_.cross(impulse), 1);
    bodyB.internalApplyImpulse(-impulse * m_rbB.getInvMass(),
                               m_rbB.getInvInertiaTensorWorld() * rB_.cross(-impulse), 1);
}

void LinearDrive::solveConstraintObsolete(btSolverBody& bodyA, btSolverBody& bodyB,
                                          btScalar timeStep) {
    Solve(bodyA, bodyB, timeStep);
}

void LinearDrive::Solve(btSolverBody& bodyA, btSolverBody& bodyB, btScalar timeStep) {
    if (!prepared_) {
        Prepare(timeStep);
        if (maxImpulse_ <= 0) return;
        btVector3 w = warm_ * kWarmStart;
        const btScalar len = w.length();
        if (len > maxImpulse_) w *= maxImpulse_ / len;
        if (!w.fuzzyZero()) {
            accumulated_ = w;
            Push(bodyA, bodyB, w);
        }
    }
    if (maxImpulse_ <= 0) return;
    btVector3 vA, vB;
    bodyA.getVelocityInLocalPointObsolete(rA_, vA);
    bodyB.getVelocityInLocalPointObsolete(rB_, vB);
    // Gravity and applied forces of this step are not in the solver body's
    // velocity yet; the drive must hold against them too.
    if (bodyA.m_originalBody)
        vA += bodyA.m_externalForceImpulse + bodyA.m_externalTorqueImpulse.cross(rA_);
    if (bodyB.m_originalBody)
        vB += bodyB.m_externalForceImpulse + bodyB.m_externalTorqueImpulse.cross(rB_);
    const btVector3 rhs = vA - vB + bias_ + accumulated_ * gamma_;
    btVector3 impulse = -(softMass_ * rhs);
    btVector3 total = accumulated_ + impulse;
    const btScalar len = total.length();
    // The cap is on the step's total, not on this pass: with 5 held, 3 more wanted the same way
    // and a cap of 6, the total becomes 6 and only 1 is pushed.
    if (len > maxImpulse_) total *= maxImpulse_ / len;
    impulse = total - accumulated_;
    accumulated_ = total;
    Push(bodyA, bodyB, impulse);
}

}  // namespace zk::physics
