// The island solver's own passes give Bullet's results to the bit: each row
// against Bullet's scalar routine, and whole scenes (joint rows with limits,
// drives that act and drives that do not, contacts with friction) stepped
// beside Bullet's plain solver.
#include "engine/physics/IslandSolver.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/AngularDrive.h"
#include "engine/physics/JointLimit.h"
#include "engine/physics/LinearDrive.h"

namespace zk::physics {
namespace {

// Compares the stored bytes, so a result of -0 against +0 fails where == would pass. T must have
// no padding bytes; here it is used with btScalar and btQuaternion.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Only x, y and z count: the fourth float of a btVector3 is filler that two equally correct
// routines may leave different. Overload resolution prefers this function to the template for
// vectors.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// The braces fix the order of the draws as x, y, z, so a given generator state gives one vector.
// With function-call parentheses the order would be unspecified.
btVector3 RandomVector(std::mt19937& rng, float scale) {
    std::uniform_real_distribution<float> u(-scale, scale);
    return {u(rng), u(rng), u(rng)};
}

// A null `original` marks the static side of a row. That side still gets velocities and a nonzero
// inverse mass, so an impulse wrongly applied to it would show in the comparison.
void RandomBody(std::mt19937& rng, btSolverBody& b, btRigidBody* original) {
    std::memset(static_cast<void*>(&b), 0, sizeof(b));
    b.m_deltaLinearVelocity = RandomVector(rng, 3);
    b.m_deltaAngularVelocity = RandomVector(rng, 10);
    b.m_angularFactor = btVector3(1, 1, 1);
    b.m_linearFactor = btVector3(1, 1, 1);
    // Inverse masses from 0.01 to 4 stand for bodies of 100 down to 0.25.
    const float invMass = std::uniform_real_distribution<float>(0.01f, 4)(rng);
    b.m_invMass = btVector3(invMass, invMass, invMass);
    b.m_originalBody = original;
}

// Each random row is solved twice from identical copies, once by IslandSolver and once by Bullet,
// then the impulse returned, the impulse stored and both bodies' velocities are compared.
TEST(IslandSolver, RowsAreBulletsScalarRowsToTheBit) {
    btSphereShape shape(0.1f);
    // Serves only as a non-null m_originalBody; the velocities being solved live in the
    // btSolverBody, so both sides of a row can share it.
    btRigidBody someBody(1, nullptr, &shape);
    // A plain function pointer, so it stays valid after the temporary solver is gone. The scalar
    // routine is asked for by name because the solver's default may be a SIMD one that rounds
    // differently.
    const btSingleConstraintRowSolver bulletsRow =
        btSequentialImpulseConstraintSolver().getScalarConstraintRowSolverGeneric();
    const btSingleConstraintRowSolver bulletsContact =
        btSequentialImpulseConstraintSolver().getScalarConstraintRowSolverLowerLimit();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    int clampedLow = 0, clampedHigh = 0, free = 0;
    for (int i = 0; i < 3000; ++i) {
        btSolverBody a, b;
        // Every fifth row has a static side, which takes no impulse.
        RandomBody(rng, a, i % 5 == 1 ? nullptr : &someBody);
        // Remainder 1 takes away A's body and remainder 3 takes away B's, so no row lacks both.
        RandomBody(rng, b, i % 5 == 3 ? nullptr : &someBody);
        btSolverConstraint c;
        std::memset(static_cast<void*>(&c), 0, sizeof(c));
        c.m_contactNormal1 = RandomVector(rng, 1);
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_relpos1CrossNormal = RandomVector(rng, 0.5f);
        c.m_relpos2CrossNormal = RandomVector(rng, 0.5f);
        c.m_angularComponentA = RandomVector(rng, 2);
        c.m_angularComponentB = RandomVector(rng, 2);
        // The starting impulse lies within 2 of zero while finite limits lie between 0.1 and 0.9
        // from it, so many rows begin outside their limits and must be clamped.
        c.m_appliedImpulse = u(rng) * 2;
        // Stays between 0.05 and 2.05, so it is never zero or negative.
        c.m_jacDiagABInv = 0.05f + (u(rng) + 1);
        c.m_rhs = u(rng) * 5;
        c.m_cfm = i % 2 ? 0.0f : 0.01f;
        // Rows divisible by three are unbounded at both ends, apart from contact rows, whose lower
        // end becomes 0 below.
        c.m_lowerLimit = i % 3 ? -0.5f - u(rng) * 0.4f : -SIMD_INFINITY;
        c.m_upperLimit = i % 3 ? 0.5f + u(rng) * 0.4f : SIMD_INFINITY;
        const bool contact = i % 4 == 0;
        if (contact) c.m_lowerLimit = 0;

        // Copied before either solve, since both routines write to the bodies and the row in
        // place.
        btSolverBody a2 = a, b2 = b;
        btSolverConstraint c2 = c;
        const btScalar mine =
            contact ? IslandSolver::SolveContactRow(a, b, c) : IslandSolver::SolveRow(a, b, c);
        const btScalar theirs = contact ? bulletsContact(a2, b2, c2) : bulletsRow(a2, b2, c2);
        SCOPED_TRACE(i);
        ASSERT_TRUE(SameBits(mine, theirs));
        ASSERT_TRUE(SameBits(c.m_appliedImpulse, c2.m_appliedImpulse));
        for (auto [x, y] : {std::pair{&a, &a2}, std::pair{&b, &b2}}) {
            ASSERT_TRUE(SameBits(x->m_deltaLinearVelocity, y->m_deltaLinearVelocity));
            ASSERT_TRUE(SameBits(x->m_deltaAngularVelocity, y->m_deltaAngularVelocity));
        }
        // Exact equality is right here: a clamped row is assigned the limit itself. Infinite
        // limits are not reached, so those rows count as free.
        if (c.m_appliedImpulse == c.m_lowerLimit)
            ++clampedLow;
        else if (c.m_appliedImpulse == c.m_upperLimit)
            ++clampedHigh;
        else
            ++free;
    }
    // Every branch of the limits was taken.
    EXPECT_GT(clampedLow, 100);
    EXPECT_GT(clampedHigh, 100);
    EXPECT_GT(free, 100);
}

// A floor and a chain of boxes: joint rows (anchors, and angles held near
// their limits), drives that act and one that does not, a world drive and a
// linear drive, and the contacts and friction of the boxes landing.
struct ChainScene {
    // Members are destroyed in reverse order, so the world goes before the solver, broadphase,
    // dispatcher and configuration it points to, and the constraints go before their bodies.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape floorShape{{20, 0.5f, 20}};
    btBoxShape boxShape{{0.3f, 0.15f, 0.1f}};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    explicit ChainScene(std::unique_ptr<btSequentialImpulseConstraintSolver> s)
        : solver(std::move(s)) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(),
                                                          &config);
        world->getSolverInfo().m_numIterations = 8;
        // With the threshold at 0, overlapping contacts are corrected through separate push
        // velocities, so that pass of the solver is exercised too.
        world->getSolverInfo().m_splitImpulse = true;
        world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        // Half a unit thick each way and centred at -0.5, so the top face is at y = 0.
        auto* floor = Add(0, floorShape, btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        floor->setFriction(0.8f);
        btRigidBody* previous = nullptr;
        for (int i = 0; i < 5; ++i) {
            // The anchors start apart, giving the joints errors to correct. For box 1, the
            // previous box's anchor is at (0.3, 1), its own at about (0.263, 1.111).
            const btTransform pose(btQuaternion({0, 0, 1}, 0.3f * float(i)),
                                   {0.55f * float(i), 1.0f + 0.2f * float(i), 0});
            btRigidBody* box = Add(2, boxShape, pose);
            box->setAngularVelocity({0.5f * float(i), -1, 2});
            if (previous) Join(*previous, *box, i);
            previous = box;
        }
        // The last box is held up in the world and pulled toward a point.
        auto upright = std::make_unique<AngularDrive>(*previous, btTypedConstraint::getFixedBody());
        upright->SetDrive({300, 20, 50}, DriveError::Chord);
        world->addConstraint(upright.get(), true);
        constraints.push_back(std::move(upright));
        auto pull = std::make_unique<LinearDrive>(*previous, btTypedConstraint::getFixedBody());
        pull->SetDrive({200, 10, 400});
        pull->SetPoints({0.3f, 0, 0}, {2.5f, 1.2f, 0.3f});
        world->addConstraint(pull.get(), true);
        constraints.push_back(std::move(pull));
    }

    btRigidBody* Add(float mass, btCollisionShape& shape, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        btRigidBody* b = bodies.back().get();
        // The pose is set before the body joins the world, which computes its broadphase bounds on
        // adding.
        b->setCenterOfMassTransform(pose);
        // A sleeping body would stop being solved and make the later comparisons empty.
        b->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(b);
        return b;
    }

    void Join(btRigidBody& a, btRigidBody& b, int i) {
        const btTransform atA(btQuaternion::getIdentity(), {0.3f, 0, 0});
        const btTransform atB(btQuaternion::getIdentity(), {-0.3f, 0, 0});
        auto limit = std::make_unique<JointLimit>(a, b, atA, atB);
        for (int axis = 0; axis < 3; ++axis) limit->setLimit(axis, 0, 0);
        // Alternate joints free (the direct rows) and limited (Bullet's,
        // with the limits near the start pose so some rows come and go).
        for (int axis = 3; axis < 6; ++axis)
            i % 2 ? limit->setLimit(axis, 1, -1) : limit->setLimit(axis, -0.25f, 0.35f);
        // `true` turns off collision between the joined boxes, which overlap: their centres are
        // about 0.55 apart along x and each is 0.6 long.
        world->addConstraint(limit.get(), true);
        constraints.push_back(std::move(limit));
        auto drive = std::make_unique<AngularDrive>(a, b);
        // The third joint's drive is slack: it must cost nothing and do nothing.
        if (i != 3) drive->SetDrive({400.0f * float(i), 5, 1e9f}, DriveError::Angle);
        drive->SetTargetRelative(btQuaternion({0, 1, 0}, 0.2f));
        world->addConstraint(drive.get(), true);
        constraints.push_back(std::move(drive));
    }

    // Constraints leave first, while their bodies are alive, because removal also clears the
    // references held by those bodies, including Bullet's shared fixed body, which outlives the
    // scene.
    ~ChainScene() {
        for (auto& c : constraints) world->removeConstraint(c.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
};

TEST(IslandSolver, StepsAChainOnAFloorExactlyAsBulletsSolver) {
    ChainScene ours(std::make_unique<IslandSolver>());
    ChainScene bullets(std::make_unique<btSequentialImpulseConstraintSolver>());
    int contactSteps = 0;
    for (int step = 0; step < 400; ++step) {
        // Zero substeps makes Bullet take one step of exactly 0.005, with no leftover time or
        // interpolation; 400 steps cover 2 seconds.
        ours.world->stepSimulation(0.005f, 0);
        bullets.world->stepSimulation(0.005f, 0);
        contactSteps += ours.dispatcher.getNumManifolds() > 0;
        for (size_t i = 0; i < ours.bodies.size(); ++i) {
            const btRigidBody& a = *ours.bodies[i];
            const btRigidBody& b = *bullets.bodies[i];
            SCOPED_TRACE(testing::Message() << "step " << step << ", body " << i);
            // ASSERT stops at the first difference, since an error in one step would carry into
            // all later ones.
            ASSERT_TRUE(SameBits(a.getCenterOfMassPosition(), b.getCenterOfMassPosition()));
            ASSERT_TRUE(SameBits(a.getOrientation(), b.getOrientation()));
            ASSERT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity()));
            ASSERT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity()));
        }
    }
    // The boxes landed, and the scene moved.
    EXPECT_GT(contactSteps, 200);
    // Body 0 is the floor, so this is the first box, which started at (0, 1, 0). Two scenes that
    // both stood still would otherwise agree and pass.
    EXPECT_GT(ours.bodies[1]->getCenterOfMassPosition().distance(btVector3(0, 1, 0)), 0.1f);
}

}  // namespace
}  // namespace zk::physics
