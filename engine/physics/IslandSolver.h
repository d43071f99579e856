#pragma once
// The solver of one island: Bullet's sequential impulse solver with its pools
// kept roomy and its iterations done here.
//
// Why own the iterations: they are the largest part of a ragdoll's step
// (8 passes over every joint row, drive and contact). Bullet reaches each row
// through a function pointer and each constraint through two solver-body
// look-ups per pass, although only our drives have a per-pass solve. Here the
// rows are solved inline (with SSE on x86: each lane does the scalar
// routine's own operations, in its order, so the results are its bits), and
// the drives that act this step are listed once with their solver bodies.
// The joints' rows are set up here too, the same way: Bullet's arithmetic
// per row, with the body terms fetched once per joint and the products in
// lanes. Everything else (bodies, contacts, split impulses, write-back) is
// Bullet's.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace zk::physics {

class IslandSolver : public btSequentialImpulseConstraintSolver {
public:
    IslandSolver();

    /// One row, exactly as Bullet's scalar routines solve it: an equality row
    /// between limits, and a contact (lower limit only). Return the residual
    /// Bullet's iteration takes the square of.
    static btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c);
    static btScalar SolveContactRow(btSolverBody& bodyA, btSolverBody& bodyB,
                                    const btSolverConstraint& c);

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* draw) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info,
                                               btIDebugDraw* draw) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* draw) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& info) override;

private:
    /// Bullet's convertJoint: a joint's rows from its getInfo2, made ready to solve.
    void ConvertJoint(btSolverConstraint* rows, btTypedConstraint* joint, int numRows, int bodyA,
                      int bodyB, const btContactSolverInfo& info);

    // A drive that acts this step, with its two solver bodies.
    struct ActiveDrive {
        btTypedConstraint* drive;
        btSolverBody* bodyA;
        btSolverBody* bodyB;
        bool angular;  // an AngularDrive, else a LinearDrive
    };
    btAlignedObjectArray<ActiveDrive> drives_;  // this island's, in its order
};

}  // namespace zk::physics
