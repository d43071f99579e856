#pragma once
// The restriction of a joint: Bullet's 6-DOF constraint (frames, limits,
// stop ERP and CFM per axis), with the ragdoll's common case set up directly.
//
// Why: most ragdoll joints lock the anchors together and leave every angle
// free (the drives hold the pose), so each step they are three linear rows.
// Bullet's 6-DOF still measures the three Euler angles, tests every axis and
// builds each row through its general limit, motor and spring code, which was
// a tenth of a step. For that case these rows are made here with exactly the
// arithmetic Bullet's code does for it, so results are the same to the bit;
// any other set of limits (or a motor or spring) goes to Bullet's code.
//
// Cheaper limits: Bullet gives a limited angle two rows in every step (a
// one-sided row at each end), however far the angle is from both ends, and
// the solver visits them in every iteration although they push only when the
// joint reaches an end within the step. A standing ragdoll has most of its
// angles mid-range, and these rows were most of its solver work. An angle
// farther from both ends than it can turn in a few steps (kEndMargin plus
// kEndHorizon of its relative spin) has no rows this step; near an end it has
// Bullet's two rows exactly as before. A limited joint whose angles all sit
// out is then a ball joint for the step, and its rows are made here too.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace zk::physics {

class JointLimit : public btGeneric6DofSpring2Constraint {
public:
    JointLimit(btRigidBody& rbA, btRigidBody& rbB, const btTransform& frameInA,
               const btTransform& frameInB);
    /// Against the world: frame B is Bullet's fixed body.
    JointLimit(btRigidBody& rbB, const btTransform& frameInB);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

    /// The anchors are locked together and every angle is free, with no motor
    /// or spring: the case whose rows are built here.
    bool anchorsOnly() const;
    /// The anchors are locked together, with no linear motor or spring.
    bool anchorsLocked() const;

    /// An angle this far from both ends (radians, plus kEndHorizon seconds of
    /// its spin) gets no limit rows in a step.
    static constexpr btScalar kEndMargin = 0.1f;
    static constexpr btScalar kEndHorizon = 0.02f;

private:
    // This step's rows are the locked anchors' alone (a ball joint, or a
    // limited joint whose angles all sit out), made here; set by getInfo1.
    bool directRows_ = false;
};

}  // namespace zk::physics
