#include "engine/physics/IslandSolver.h"

#include "engine/physics/AngularDrive.h"
#include "engine/physics/LinearDrive.h"
#include "engine/physics/SolverLanes.h"

namespace zk::physics {

namespace {

template <class Array>
void Roomy(Array& a, int wanted) {
    if (a.capacity() < wanted) a.reserve(2 * wanted);
}
template <class Array>
void Double(Array& a) {
    if (a.capacity() < 2 * a.size()) a.reserve(2 * a.size());
}

// The impulse a row asks for before its limits, and the row's limits applied,
// the scalar routine's steps in its order; `Clamp` is the limit test.
#if defined(__SSE2__)
using lanes::Load;
using lanes::Store;
// Bullet's internalApplyImpulse: linear += normal * invMass * impulse *
// linearFactor, left to right; angular += component * (impulse * angularFactor).
inline void Push(btSolverBody& body, const btVector3& normal, const btVector3& angular,
                 __m128 impulse) {
    if (!body.m_originalBody) return;
    const __m128 lin =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), impulse),
                   Load(body.m_linearFactor));
    Store(body.m_deltaLinearVelocity, _mm_add_ps(Load(body.m_deltaLinearVelocity), lin));
    const __m128 ang = _mm_mul_ps(Load(angular), _mm_mul_ps(impulse, Load(body.m_angularFactor)));
    Store(body.m_deltaAngularVelocity, _mm_add_ps(Load(body.m_deltaAngularVelocity), ang));
}
#endif

template <bool kUpperLimit>
inline btScalar Solve(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
#if defined(__SSE2__)
    // The four dot products side by side: lane products, then each sum as
    // (x + y) + z, which is how the scalar dot adds them.
    __m128 n1 = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    __m128 r1 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    __m128 n2 = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    __m128 r2 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    _MM_TRANSPOSE4_PS(n1, r1, n2, r2);
    alignas(16) float dots[4];
    _mm_store_ps(dots, _mm_add_ps(_mm_add_ps(n1, r1), n2));
    const btScalar deltaVel1Dotn = dots[0] + dots[1];
    const btScalar deltaVel2Dotn = dots[2] + dots[3];
#else
    const btScalar deltaVel1Dotn = c.m_contactNormal1.dot(a.m_deltaLinearVelocity) +
                                   c.m_relpos1CrossNormal.dot(a.m_deltaAngularVelocity);
    const btScalar deltaVel2Dotn = c.m_contactNormal2.dot(b.m_deltaLinearVelocity) +
                                   c.m_relpos2CrossNormal.dot(b.m_deltaAngularVelocity);
#endif
    deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
    deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
    const btScalar sum = btScalar(c.m_appliedImpulse) + deltaImpulse;
    if (sum < c.m_lowerLimit) {
        deltaImpulse = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
        deltaImpulse = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
#if defined(__SSE2__)
    const __m128 impulse = _mm_set1_ps(deltaImpulse);
    Push(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
    Push(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
#else
    a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA,
                           deltaImpulse);
    b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB,
                           deltaImpulse);
#endif
    // Bullet divides in double here; the residual is only compared, but the
    // early exit of the iterations depends on it, so it is the same number.
    return btScalar(double(deltaImpulse) * (1. / double(c.m_jacDiagABInv)));
}

}  // namespace

IslandSolver::IslandSolver() {
    // Room for a crowded level up front (untouched pages of the solvers that
    // no thread uses cost address space only).
    m_tmpSolverBodyPool.reserve(512);
    m_tmpSolverContactConstraintPool.reserve(1024);
    m_tmpSolverContactFrictionConstraintPool.reserve(1024);
    m_tmpSolverNonContactConstraintPool.reserve(2048);
    m_tmpConstraintSizesPool.reserve(1024);
    m_orderTmpConstraintPool.reserve(2048);
    m_orderFrictionConstraintPool.reserve(1024);
    m_orderNonContactConstraintPool.reserve(2048);
    m_kinematicBodyUniqueIdToSolverBodyTable.reserve(2048);
    drives_.reserve(1024);
}

btScalar IslandSolver::SolveRow(btSolverBody& bodyA, btSolverBody& bodyB,
                                const btSolverConstraint& c) {
    return Solve<true>(bodyA, bodyB, c);
}

btScalar IslandSolver::SolveContactRow(btSolverBody& bodyA, btSolverBody& bodyB,
                                       const btSolverConstraint& c) {
    return Solve<false>(bodyA, bodyB, c);
}

// Bullet sizes the solver's ordering arrays to exactly each step's number of
// contact rows (resizeNoInitialize reserves the exact size), and its body pool
// to exactly each island batch, so every new peak of contacts allocates, a
// few times a second while a fight gathers. Keeping them as large as the
// contact pools (which double) and doubling the body pool makes that growth
// geometric: a handful of allocations in a scene's life.
btScalar IslandSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* draw) {
    if (m_tmpSolverBodyPool.capacity() < numBodies + 1)
        m_tmpSolverBodyPool.reserve(2 * (numBodies + 1));
    const int rows = m_tmpSolverContactConstraintPool.capacity();
    m_orderTmpConstraintPool.reserve(2 * rows);  // room for two friction directions
    m_orderFrictionConstraintPool.reserve(m_tmpSolverContactFrictionConstraintPool.capacity());
    m_orderNonContactConstraintPool.reserve(m_tmpSolverNonContactConstraintPool.capacity());
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
}

// The set-up gave every constraint's bodies their solver bodies, so the
// drives' are found once here rather than twice per drive and pass. A drive
// with nothing to do this step (no spring and no damper, or no force) is
// left out: its pass would only find that out again.
btScalar IslandSolver::solveGroupCacheFriendlyIterations(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* draw) {
    drives_.resize(0);
    Roomy(drives_, numConstraints);
    const btScalar h = info.m_timeStep;
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint* c = constraints[i];
        if (c->getConstraintType() != MAX_CONSTRAINT_TYPE || !c->isEnabled()) continue;
        const bool angular = c->getUserConstraintType() == AngularDrive::kUserType;
        if (angular ? !static_cast<AngularDrive*>(c)->Acts(h)
                    : !static_cast<LinearDrive*>(c)->Acts(h))
            continue;
        btSolverBody* a = &m_tmpSolverBodyPool[getOrInitSolverBody(c->getRigidBodyA(), h)];
        btSolverBody* b = &m_tmpSolverBodyPool[getOrInitSolverBody(c->getRigidBodyB(), h)];
        drives_.push_back({c, a, b, angular});
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
}

// Bullet's pass (joint rows, constraints' own solves, contacts, friction,
// rolling friction; contacts and friction not interleaved), with the rows
// solved inline and the drives from the list above.
btScalar IslandSolver::solveSingleIteration(int iteration, btCollisionObject** bodies,
                                            int numBodies, btPersistentManifold** manifolds,
                                            int numManifolds, btTypedConstraint** constraints,
                                            int numConstraints, const btContactSolverInfo& info,
                                            btIDebugDraw* draw) {
    if (info.m_solverMode &
        (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints,
            info, draw);
    btScalar residual = 0;
    const auto keep = [&residual](btScalar r) { residual = btMax(residual, r * r); };
    btSolverBody* pool = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;

    const int jointRows = m_tmpSolverNonContactConstraintPool.size();
    for (int j = 0; j < jointRows; ++j) {
        const btSolverConstraint& row =
            m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        if (iteration < row.m_overrideNumSolverIterations)
            keep(SolveRow(pool[row.m_solverBodyIdA], pool[row.m_solverBodyIdB], row));
    }
    if (iteration >= info.m_numIterations) return residual;

    const btScalar h = info.m_timeStep;
    for (int j = 0; j < drives_.size(); ++j) {
        const ActiveDrive& d = drives_[j];
        if (d.angular)
            static_cast<AngularDrive*>(d.drive)->Solve(*d.bodyA, *d.bodyB, h);
        else
            static_cast<LinearDrive*>(d.drive)->Solve(*d.bodyA, *d.bodyB, h);
    }

    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
        const btSolverConstraint& row =
            m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        keep(SolveContactRow(pool[row.m_solverBodyIdA], pool[row.m_solverBodyIdB], row));
    }
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        btSolverConstraint& row =
            m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar total =
            m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (total > btScalar(0)) {
            row.m_lowerLimit = -(row.m_friction * total);
            row.m_upperLimit = row.m_friction * total;
            keep(SolveRow(pool[row.m_solverBodyIdA], pool[row.m_solverBodyIdB], row));
        }
    }
    const int rolling = m_tmpSolverContactRollingFrictionConstraintPool.size();
    for (int j = 0; j < rolling; ++j) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar total =
            m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (total > btScalar(0)) {
            btScalar magnitude = row.m_friction * total;
            if (magnitude > row.m_friction) magnitude = row.m_friction;
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            keep(SolveRow(pool[row.m_solverBodyIdA], pool[row.m_solverBodyIdB], row));
        }
    }
    return residual;
}

// The joint rows and their sizes are sized exactly too: at the end of a step,
// make room for twice what it used.
btScalar IslandSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                     const btContactSolverInfo& info) {
    Double(m_tmpSolverNonContactConstraintPool);
    Double(m_tmpConstraintSizesPool);
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                              info);
}

}  // namespace zk::physics
