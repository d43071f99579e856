#include "engine/physics/IslandSolver.h"

#include <cstring>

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

// Bullet's loops, in its order (the drives have no rows: they get their
// getInfo1, which starts their step, and nothing else).
void IslandSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                 const btContactSolverInfo& info) {
    for (int j = 0; j < numConstraints; ++j) {
        constraints[j]->buildJacobian();
        constraints[j]->internalSetAppliedImpulse(0.0f);
    }
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (btJointFeedback* fb = constraints[i]->getJointFeedback()) {
            fb->m_appliedForceBodyA.setZero();
            fb->m_appliedTorqueBodyA.setZero();
            fb->m_appliedForceBodyB.setZero();
            fb->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            constraints[i]->getInfo1(&info1);
        } else {
            info1.m_numConstraintRows = 0;
            info1.nub = 0;
        }
        totalRows += info1.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
    int row = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (rows) {
            btTypedConstraint* c = constraints[i];
            const int a = getOrInitSolverBody(c->getRigidBodyA(), info.m_timeStep);
            const int b = getOrInitSolverBody(c->getRigidBodyB(), info.m_timeStep);
            ConvertJoint(&m_tmpSolverNonContactConstraintPool[row], c, rows, a, b, info);
        }
        row += rows;
    }
}

void IslandSolver::ConvertJoint(btSolverConstraint* rows, btTypedConstraint* joint, int numRows,
                                int bodyA, int bodyB, const btContactSolverInfo& info) {
    const btRigidBody& rbA = joint->getRigidBodyA();
    const btRigidBody& rbB = joint->getRigidBodyB();
    const btSolverBody& solverA = m_tmpSolverBodyPool[bodyA];
    const btSolverBody& solverB = m_tmpSolverBodyPool[bodyB];
    const int iterations = joint->getOverrideNumSolverIterations() > 0
                               ? joint->getOverrideNumSolverIterations()
                               : info.m_numIterations;
    if (iterations > m_maxOverrideNumSolverIterations)
        m_maxOverrideNumSolverIterations = iterations;
    for (int j = 0; j < numRows; ++j) {
        btSolverConstraint& r = rows[j];
        std::memset(static_cast<void*>(&r), 0, sizeof(btSolverConstraint));
        r.m_lowerLimit = -SIMD_INFINITY;
        r.m_upperLimit = SIMD_INFINITY;
        r.m_appliedImpulse = 0.f;
        r.m_appliedPushImpulse = 0.f;
        r.m_solverBodyIdA = bodyA;
        r.m_solverBodyIdB = bodyB;
        r.m_overrideNumSolverIterations = iterations;
    }
    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1.f / info.m_timeStep;
    info2.erp = info.m_erp;
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    info2.m_damping = info.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = info.m_numIterations;
    joint->getInfo2(&info2);

    const btScalar breaking = joint->getBreakingImpulseThreshold();
    const btMatrix3x3& invInertiaA = rbA.getInvInertiaTensorWorld();
    const btMatrix3x3& invInertiaB = rbB.getInvInertiaTensorWorld();
    const btScalar invMassA = rbA.getInvMass(), invMassB = rbB.getInvMass();
    // The bodies' velocities with this step's applied forces, as the rows see them.
    const btVector3 zero(0, 0, 0);
    const btVector3 linearA =
        rbA.getLinearVelocity() + (solverA.m_originalBody ? solverA.m_externalForceImpulse : zero);
    const btVector3 angularA = rbA.getAngularVelocity() +
                               (solverA.m_originalBody ? solverA.m_externalTorqueImpulse : zero);
    const btVector3 linearB =
        rbB.getLinearVelocity() + (solverB.m_originalBody ? solverB.m_externalForceImpulse : zero);
    const btVector3 angularB = rbB.getAngularVelocity() +
                               (solverB.m_originalBody ? solverB.m_externalTorqueImpulse : zero);
    for (int j = 0; j < numRows; ++j) {
        btSolverConstraint& r = rows[j];
        if (r.m_upperLimit >= breaking) r.m_upperLimit = breaking;
        if (r.m_lowerLimit <= -breaking) r.m_lowerLimit = -breaking;
        r.m_originalContactPoint = joint;
        btScalar sum, relativeVelocity;
#if defined(__SSE2__)
        using namespace lanes;
        const __m128 n1 = Load(r.m_contactNormal1), n2 = Load(r.m_contactNormal2);
        const __m128 t1 = Load(r.m_relpos1CrossNormal), t2 = Load(r.m_relpos2CrossNormal);
        const __m128 turnA = Mul(invInertiaA, t1), turnB = Mul(invInertiaB, t2);
        Store(r.m_angularComponentA, _mm_mul_ps(turnA, Load(rbA.getAngularFactor())));
        Store(r.m_angularComponentB, _mm_mul_ps(turnB, Load(rbB.getAngularFactor())));
        // The effective mass's four terms, then the relative velocity's.
        alignas(16) float mass[4], velocity[4];
        _mm_store_ps(mass, Dots(_mm_mul_ps(n1, _mm_set1_ps(invMassA)), n1, turnA, t1,
                                _mm_mul_ps(n2, _mm_set1_ps(invMassB)), n2, turnB, t2));
        _mm_store_ps(velocity, Dots(n1, Load(linearA), t1, Load(angularA), n2, Load(linearB), t2,
                                    Load(angularB)));
        sum = mass[0];
        sum += mass[1];
        sum += mass[2];
        sum += mass[3];
        relativeVelocity = (velocity[0] + velocity[1]) + (velocity[2] + velocity[3]);
#else
        r.m_angularComponentA = invInertiaA * r.m_relpos1CrossNormal * rbA.getAngularFactor();
        r.m_angularComponentB = invInertiaB * r.m_relpos2CrossNormal * rbB.getAngularFactor();
        sum = (r.m_contactNormal1 * invMassA).dot(r.m_contactNormal1);
        sum += (invInertiaA * r.m_relpos1CrossNormal).dot(r.m_relpos1CrossNormal);
        sum += (r.m_contactNormal2 * invMassB).dot(r.m_contactNormal2);
        sum += (invInertiaB * r.m_relpos2CrossNormal).dot(r.m_relpos2CrossNormal);
        relativeVelocity =
            (r.m_contactNormal1.dot(linearA) + r.m_relpos1CrossNormal.dot(angularA)) +
            (r.m_contactNormal2.dot(linearB) + r.m_relpos2CrossNormal.dot(angularB));
#endif
        r.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1.f / sum : 0.f;
        const btScalar positionalError = r.m_rhs;  // filled in by getInfo2
        const btScalar velocityError = 0.f - relativeVelocity * info2.m_damping;
        r.m_rhs = positionalError * r.m_jacDiagABInv + velocityError * r.m_jacDiagABInv;
        r.m_appliedImpulse = 0.f;
    }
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
