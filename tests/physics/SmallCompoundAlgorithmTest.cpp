// The small-compound algorithm must give Bullet's compound results to the
// bit: the same tumbling pile stepped in two plain Bullet worlds, one with it
// installed, stays identical pose for pose, and its contact points name the
// same children.
#include "engine/physics/SmallCompoundAlgorithm.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zk::physics {
namespace {

// Builds one deterministic scene twice over, so that any difference between two runs can only come
// from the collision algorithm. The constructor optionally installs the small-compound dispatch,
// then adds a ground, a static ball and twelve falling compounds in a fixed order, which lets the
// test pair bodies by index. Shapes, bodies and motion states are owned here, while the world
// holds plain pointers to the bodies.
struct Pile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Null in the plain Bullet pile. Built from dispatcher and config, so it sits after them and
    // is destroyed before them, but after the world.
    std::unique_ptr<SmallCompoundAlgorithm::Dispatch> small;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btMotionState>> states;

    explicit Pile(bool installSmall) {
        if (installSmall)
            small = std::make_unique<SmallCompoundAlgorithm::Dispatch>(dispatcher, config);
        world.setGravity(btVector3(0, -9.81f, 0));
        // A ground that is itself a rotated single child.
        btCompoundShape* ground = Compound(false);
        ground->addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f)),
                              Own(new btBoxShape(btVector3(10, 0.5f, 10))));
        Add(ground, 0, btVector3(0, -0.5f, 0));
        // A static ball, not a compound, for compound-against-convex pairs.
        Add(Own(new btSphereShape(0.4f)), 0, btVector3(1.2f, 0.2f, 0.3f));
        // Four columns by three rows, each body 0.45 higher than the last and turned 0.4 rad
        // further: i = 5 starts at (-0.15, 2.85, 0), turned 2 rad.
        for (int i = 0; i < 12; ++i) {
            const float x = 0.35f * float(i % 4) - 0.5f, z = 0.3f * float(i / 4) - 0.3f;
            const btVector3 at(x, 0.6f + 0.45f * float(i), z);
            const btQuaternion tilt(btVector3(1, 0.3f, 0.2f).normalized(), 0.4f * float(i));
            // Only the last body gets Bullet's dynamic AABB tree, so compounds with and without
            // one meet in the same pile.
            btCompoundShape* c = Compound(i == 11);
            if (i % 3 == 0) {  // one rotated capsule
                c->addChildShape(btTransform(tilt), Own(new btCapsuleShape(0.08f, 0.3f)));
            } else if (i % 3 == 1) {  // one rotated box
                c->addChildShape(btTransform(tilt),
                                 Own(new btBoxShape(btVector3(0.1f, 0.15f, 0.2f))));
            } else {  // a box and a sphere: two children, the second one off centre
                c->addChildShape(btTransform(tilt),
                                 Own(new btBoxShape(btVector3(0.12f, 0.1f, 0.1f))));
                c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.18f, 0, 0)),
                                 Own(new btSphereShape(0.08f)));
            }
            Add(c, 1, at);
        }
    }
    btCollisionShape* Own(btCollisionShape* s) {
        shapes.emplace_back(s);
        return s;
    }
    btCompoundShape* Compound(bool tree) {
        return static_cast<btCompoundShape*>(Own(new btCompoundShape(tree)));
    }
    // Mass 0 leaves the inertia zero and makes the body static. Children must be attached before
    // this call, because inertia is computed from the shape as it stands.
    void Add(btCollisionShape* shape, btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        states.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    ~Pile() {
        // Members are destroyed in reverse order, bodies before the world, so the world must let
        // go of them first.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

bool SameBits(const btTransform& a, const btTransform& b) {
    btTransformFloatData da, db;
    // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different.
    a.serializeFloat(da);
    b.serializeFloat(db);
    return std::memcmp(&da, &db, sizeof da) == 0;
}

TEST(SmallCompoundAlgorithm, PileTumblesExactlyAsWithBulletsCompound) {
    Pile bullet(false), small(true);
    int contacts = 0, childContacts = 0;
    for (int step = 0; step < 600; ++step) {
        // With zero substeps Bullet advances exactly once by the given time, without
        // interpolation; 600 steps make 3 s.
        bullet.world.stepSimulation(0.005f, 0);
        small.world.stepSimulation(0.005f, 0);
        for (size_t i = 0; i < bullet.bodies.size(); ++i)
            ASSERT_TRUE(SameBits(bullet.bodies[i]->getWorldTransform(),
                                 small.bodies[i]->getWorldTransform()))
                << "body " << i << " parted at step " << step;
        // Manifolds and points are paired by index below, so counts must match first, and the
        // order must match too.
        ASSERT_EQ(bullet.dispatcher.getNumManifolds(), small.dispatcher.getNumManifolds());
        for (int m = 0; m < bullet.dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* a = bullet.dispatcher.getManifoldByIndexInternal(m);
            const btPersistentManifold* b = small.dispatcher.getManifoldByIndexInternal(m);
            ASSERT_EQ(a->getNumContacts(), b->getNumContacts());
            for (int p = 0; p < a->getNumContacts(); ++p) {
                EXPECT_EQ(a->getContactPoint(p).m_index0, b->getContactPoint(p).m_index0);
                EXPECT_EQ(a->getContactPoint(p).m_index1, b->getContactPoint(p).m_index1);
                ++contacts;
                // Only the box-and-sphere bodies have a child 1, the sphere. Lasting contacts are
                // counted again every step.
                if (a->getContactPoint(p).m_index0 == 1 || a->getContactPoint(p).m_index1 == 1)
                    ++childContacts;
            }
        }
    }
    // The pile did pile up, and the off-centre children touched things.
    EXPECT_GT(contacts, 5000);
    EXPECT_GT(childContacts, 100);
    // The last body starts at y = 5.55, so ending below 2 shows that it fell.
    EXPECT_LT(small.bodies.back()->getWorldTransform().getOrigin().y(), 2.0f);
}

}  // namespace
}  // namespace zk::physics
