// A joint's restriction gives exactly the rows of Bullet's own 6-DOF
// constraint: row counts, Jacobians, errors, limits and CFM to the bit, for
// the case it builds itself (anchors locked, angles free) and for the rest,
// which it leaves to Bullet.
#include "engine/physics/JointLimit.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zk::physics {
namespace {

struct Rows {
    int count = 0;
    std::vector<btScalar> j1, j2, a1, a2, error, lower, upper, cfm;
};

// What the solver reads from a constraint in one step (its set-up calls).
Rows RowsOf(btTypedConstraint& c) {
    btTypedConstraint::btConstraintInfo1 info1;
    c.getInfo1(&info1);
    Rows r;
    r.count = info1.m_numConstraintRows;
    const size_t n = size_t(r.count) * 3;
    for (auto* v : {&r.j1, &r.j2, &r.a1, &r.a2}) v->assign(n, 7.0f);
    for (auto* v : {&r.error, &r.lower, &r.upper, &r.cfm}) v->assign(n, 7.0f);
    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 200;
    info2.erp = 0.2f;
    info2.rowskip = 3;  // rows apart, so a write to the wrong row shows
    info2.m_J1linearAxis = r.j1.data();
    info2.m_J2linearAxis = r.j2.data();
    info2.m_J1angularAxis = r.a1.data();
    info2.m_J2angularAxis = r.a2.data();
    info2.m_constraintError = r.error.data();
    info2.m_lowerLimit = r.lower.data();
    info2.m_upperLimit = r.upper.data();
    info2.cfm = r.cfm.data();
    info2.m_damping = 1;
    info2.m_numIterations = 8;
    c.getInfo2(&info2);
    return r;
}

struct Body {
    btSphereShape shape{0.1f};
    std::unique_ptr<btRigidBody> rb;
    Body(float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        rb = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
        rb->setCenterOfMassTransform(pose);
        rb->setLinearVelocity({0.3f, -1.2f, 0.5f});
        rb->setAngularVelocity({2.0f, 0.1f, -0.7f});
    }
};

template <class Limit>
void Configure(Limit& c, bool anglesFree) {
    for (int axis = 0; axis < 6; ++axis) {
        c.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        c.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    for (int axis = 0; axis < 3; ++axis) c.setLimit(axis, 0, 0);
    for (int axis = 3; axis < 6; ++axis)
        anglesFree ? c.setLimit(axis, 1, -1) : c.setLimit(axis, -0.2f, 0.1f);
}

void ExpectSameRows(const Rows& mine, const Rows& theirs) {
    EXPECT_EQ(mine.j1, theirs.j1);
    EXPECT_EQ(mine.j2, theirs.j2);
    EXPECT_EQ(mine.a1, theirs.a1);
    EXPECT_EQ(mine.a2, theirs.a2);
    EXPECT_EQ(mine.error, theirs.error);
    EXPECT_EQ(mine.lower, theirs.lower);
    EXPECT_EQ(mine.upper, theirs.upper);
    EXPECT_EQ(mine.cfm, theirs.cfm);
}

// Ours and Bullet's 6-DOF on the same bodies and frames (B against the world
// when `world`).
struct Pair {
    std::unique_ptr<JointLimit> ours;
    std::unique_ptr<btGeneric6DofSpring2Constraint> bullets;
    Pair(Body& a, Body& b, const btTransform& frameA, const btTransform& frameB, bool world) {
        if (world) {
            ours = std::make_unique<JointLimit>(*b.rb, frameB);
            bullets = std::make_unique<btGeneric6DofSpring2Constraint>(*b.rb, frameB, RO_XYZ);
        } else {
            ours = std::make_unique<JointLimit>(*a.rb, *b.rb, frameA, frameB);
            bullets = std::make_unique<btGeneric6DofSpring2Constraint>(*a.rb, *b.rb, frameA, frameB,
                                                                       RO_XYZ);
        }
    }
};

// A limited joint whose angles are all far from their ends has, for the step,
// exactly the rows Bullet gives the same joint with its angles free.
TEST(JointLimit, AJointFarFromItsLimitsHasTheFreeJointsRows) {
    const btTransform poseA(btQuaternion({0.3f, 1, 0.2f}, 0.7f), {0.1f, 1.2f, -0.3f});
    const btTransform poseB(btQuaternion({0.2f, 1, 0.5f}, 0.9f), {0.15f, 0.8f, -0.21f});
    const btTransform frameA(btQuaternion({0, 1, 0}, 0.4f), {0, -0.2f, 0.05f});
    const btTransform frameB(btQuaternion({0, 1, 0}, 0.2f), {0.02f, 0.2f, 0});
    for (const bool world : {false, true}) {
        SCOPED_TRACE(world ? "against the world" : "two bodies");
        Body a(3, poseA), b(2, poseB);
        auto [ours, bullets] = Pair(a, b, frameA, frameB, world);
        Configure(*ours, false);
        Configure(*bullets, true);
        for (int axis = 3; axis < 6; ++axis) ours->setLimit(axis, -1.2f, 1.3f);
        EXPECT_FALSE(ours->anchorsOnly());
        for (int step = 0; step < 2; ++step) {
            const Rows mine = RowsOf(*ours), theirs = RowsOf(*bullets);
            ASSERT_EQ(mine.count, 3);
            ASSERT_EQ(theirs.count, 3);
            ExpectSameRows(mine, theirs);
        }
        // Narrowed to the pose, the limits give their rows back.
        for (int axis = 3; axis < 6; ++axis) ours->setLimit(axis, -0.05f, 0.05f);
        EXPECT_GT(RowsOf(*ours).count, 3);
    }
}

TEST(JointLimit, RowsAreBulletsToTheBit) {
    const btTransform poseA(btQuaternion({0.3f, 1, 0.2f}, 0.7f), {0.1f, 1.2f, -0.3f});
    // B sits off its anchor and turned past every angle limit: errors on all rows.
    const btTransform poseB(btQuaternion({1, 0.2f, -0.4f}, 0.9f), {0.15f, 0.8f, -0.21f});
    const btTransform frameA(btQuaternion({0, 1, 0}, 0.4f), {0, -0.2f, 0.05f});
    const btTransform frameB(btQuaternion({1, 0, 1}, -0.3f), {0.02f, 0.2f, 0});
    struct Case {
        const char* name;
        float massA;  // 0: static
        bool world;   // against Bullet's fixed body
        bool anglesFree;
    } cases[] = {
        {"two bodies, angles free", 3, false, true},
        {"light on heavy, angles free", 40, false, true},
        {"on a static body, angles free", 0, false, true},
        {"against the world, angles free", 3, true, true},
        {"two bodies, angles limited", 3, false, false},
        {"against the world, angles limited", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body a(c.massA, poseA), b(2, poseB);
        auto [ours, bullets] = Pair(a, b, frameA, frameB, c.world);
        Configure(*ours, c.anglesFree);
        Configure(*bullets, c.anglesFree);
        EXPECT_EQ(ours->anchorsOnly(), c.anglesFree);
        // Twice: the second step starts from what the first left behind.
        for (int step = 0; step < 2; ++step) {
            const Rows mine = RowsOf(*ours), theirs = RowsOf(*bullets);
            ASSERT_EQ(mine.count, theirs.count);
            EXPECT_GE(mine.count, 3);
            ExpectSameRows(mine, theirs);
        }
        // Limiting the angles afterwards leaves the direct case.
        if (c.anglesFree) {
            ours->setLimit(4, -0.1f, 0.1f);
            bullets->setLimit(4, -0.1f, 0.1f);
            const Rows mine = RowsOf(*ours), theirs = RowsOf(*bullets);
            EXPECT_FALSE(ours->anchorsOnly());
            EXPECT_EQ(mine.count, theirs.count);
            EXPECT_EQ(mine.error, theirs.error);
        }
    }
}

}  // namespace
}  // namespace zk::physics
