#include "engine/physics/AngularDrive.h"

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "engine/physics/SolverLanes.h"

namespace zk::physics {

#if defined(__SSE2__)
namespace {
// internalApplyImpulse(zero, turn, 1): the linear part adds zero times the
// linear factor, the angular part turn times the angular factor.
inline void Turn(btSolverBody& body, __m128 turn) {
    using namespace lanes;
    if (!body.m_originalBody) return;
    const __m128 none = _mm_mul_ps(_mm_setzero_ps(), Load(body.m_linearFactor));
    Store(body.m_deltaLinearVelocity, _mm_add_ps(Load(body.m_deltaLinearVelocity), none));
    Store(body.m_deltaAngularVelocity, _mm_add_ps(Load(body.m_deltaAngularVelocity),
                                                  _mm_mul_ps(turn, Load(body.m_angularFactor))));
}
}  // namespace
#endif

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
#if defined(__SSE2__)
    using namespace lanes;
    // The scalar code below, lane by lane.
    __m128 wA = _mm_setzero_ps(), wB = _mm_setzero_ps();
    if (bodyA.m_originalBody)
        wA = _mm_add_ps(
            _mm_add_ps(Load(bodyA.m_angularVelocity), Load(bodyA.m_deltaAngularVelocity)),
            Load(bodyA.m_externalTorqueImpulse));
    if (bodyB.m_originalBody)
        wB = _mm_add_ps(
            _mm_add_ps(Load(bodyB.m_angularVelocity), Load(bodyB.m_deltaAngularVelocity)),
            Load(bodyB.m_externalTorqueImpulse));
    const __m128 accumulated = Load(accumulated_);
    const __m128 rhs = _mm_add_ps(_mm_add_ps(_mm_sub_ps(wA, wB), Load(bias_)),
                                  _mm_mul_ps(accumulated, _mm_set1_ps(gamma_)));
    __m128 total = _mm_add_ps(accumulated, Negate(Mul(softMass_, rhs)));
    const btScalar len = btSqrt(Length2(total));
    if (len > maxImpulse_) total = _mm_mul_ps(total, _mm_set1_ps(maxImpulse_ / len));
    const __m128 impulse = _mm_sub_ps(total, accumulated);
    Store(accumulated_, total);
    Turn(bodyA, Mul(invInertiaA_, impulse));
    Turn(bodyB, Mul(invInertiaB_, Negate(impulse)));
#else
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
#endif
}

}  // namespace zk::physics
