#pragma once
// Spring-damper pulling a point of body A toward a point of body B (or of
// the world), solved implicitly as one 3x3 soft block inside Bullet's
// sequential impulse loop: the linear partner of AngularDrive, for the same
// reason (a stiff explicit spring at 200 Hz is unstable beyond about
// m/(16 h^2), a soft constraint is stable at any stiffness). The block works
// on the relative velocity of the two points, so it also turns the bodies
// when the points sit off their centres of mass.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <cmath>

#include "engine/physics/PhysicsTypes.h"

namespace zk::physics {

class LinearDrive : public btTypedConstraint {
public:
    LinearDrive(btRigidBody& bodyA, btRigidBody& bodyB);

    /// spring N/m, damper N s/m, maximumForce N.
    void SetDrive(const DriveDesc& drive);
    /// The pulled point in A's centre-of-mass frame, and its goal in B's
    /// centre-of-mass frame (world when B is the fixed body), metres.
    void SetPoints(const btVector3& pointInA, const btVector3& goalInB) {
        pointA_ = pointInA;
        goalB_ = goalInB;
    }
    bool active() const { return spring_ > 0.0f || damper_ > 0.0f; }
    /// Impulse of the last step on A, N s.
    const btVector3& accumulatedImpulse() const { return accumulated_; }

    /// Marks the drive among a solver's constraints (btTypedConstraint's user type).
    static constexpr int kUserType = 2;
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
    void Push(btSolverBody& bodyA, btSolverBody& bodyB, const btVector3& impulse);

    btVector3 pointA_{0, 0, 0}, goalB_{0, 0, 0};
    float spring_ = 0.0f, damper_ = 0.0f, maxForce_ = 0.0f;
    // Per-step block, built once before the iterations.
    btVector3 rA_{0, 0, 0}, rB_{0, 0, 0};  // world offsets from the centres of mass
    btMatrix3x3 softMass_;
    btVector3 bias_{0, 0, 0};  // beta/h * C, m/s
    btScalar gamma_ = 0;
    btScalar maxImpulse_ = 0;
    btVector3 accumulated_{0, 0, 0};
    btVector3 warm_{0, 0, 0};
    static constexpr btScalar kWarmStart = 0.9f;
    bool prepared_ = false;
};

}  // namespace zk::physics
