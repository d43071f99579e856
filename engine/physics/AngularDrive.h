#pragma once
// Spring-damper toward a target rotation, solved implicitly as one 3x3 soft
// block inside Bullet's sequential impulse loop.
//
// Why a custom constraint: an explicit spring torque at 200 Hz blows up for
// stiff gains, and Bullet's own 6-DOF springs cap the stiffness near
// m/(16 h^2). A soft constraint (spring k and damper c mapped to the solver's
// bias and softness) is unconditionally stable, and solving the three axes as
// one block keeps the rotation on the slerp path instead of per-axis Euler
// paths.
//
// The same mechanism serves two uses: a joint's slerp drive (body B is the
// connected body) and a world-anchored drive (body B is Bullet's fixed body)
// that replaces the proportional and derivative terms of a world-rotation
// controller.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <cmath>

#include "engine/physics/PhysicsTypes.h"

namespace zk::physics {

class AngularDrive : public btTypedConstraint {
public:
    /// The drive holds R = qB^-1 qA (the relative rotation of A in B) at
    /// 'targetRelative'. With B the fixed body, R is A's world rotation.
    AngularDrive(btRigidBody& bodyA, btRigidBody& bodyB);

    void SetDrive(const DriveDesc& drive, DriveError error);
    void SetTargetRelative(const btQuaternion& targetRelative) { target_ = targetRelative; }
    const btQuaternion& targetRelative() const { return target_; }
    bool active() const { return spring_ > 0.0f || damper_ > 0.0f; }
    float spring() const { return spring_; }
    float damper() const { return damper_; }
    float maximumForce() const { return maxForce_; }
    /// Impulse of the last step on A, N m s.
    const btVector3& accumulatedImpulse() const { return accumulated_; }

    /// Marks the drive among a solver's constraints (btTypedConstraint's user type).
    static constexpr int kUserType = 1;
    /// Whether the drive pushes at all in a step of h seconds.
    bool Acts(btScalar h) const {
        return active() && h > 0 && (!std::isfinite(maxForce_) || btScalar(maxForce_) * h > 0);
    }
    /// One solver pass: the block, built at the step's first pass.
    void Solve(btSolverBody& bodyA, btSolverBody& bodyB, btScalar timeStep);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void solveConstraintObsolete(btSolverBody& bodyA, btSolverBody& bodyB,
                                 btScalar timeStep) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    void Prepare(btScalar timeStep);

    btQuaternion target_ = btQuaternion::getIdentity();
    float spring_ = 0.0f, damper_ = 0.0f;
    float maxForce_ = 0.0f;
    DriveError error_ = DriveError::Angle;
    // Per-step block, built once before the iterations.
    btMatrix3x3 softMass_;                   // (I_A^-1 + I_B^-1 + gamma I)^-1
    btMatrix3x3 invInertiaA_, invInertiaB_;  // the bodies' world ones, kept for the passes
    btVector3 bias_;                         // beta/h * C, rad/s
    btScalar gamma_ = 0;
    btScalar maxImpulse_ = 0;
    btVector3 accumulated_{0, 0, 0};
    btVector3 warm_{0, 0, 0};  // last step's impulse
    static constexpr btScalar kWarmStart = 0.9f;
    bool prepared_ = false;
};

}  // namespace zk::physics
