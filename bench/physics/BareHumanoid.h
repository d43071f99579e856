/*
 * Keeps one plain Bullet world and fills it with ragdolls built from the shared rig description.
 * Constructing a BareWorld sets up the solver and the ground; each AddHumanoid call then appends
 * one figure's shapes, bodies and constraints to the same three vectors. Those vectors own the
 * objects while the Bullet world holds bare pointers to them, so whatever is added must be taken
 * out of the world before it is freed. Step then advances all figures together by one step.
 */
#pragma once
// The same humanoid in plain Bullet: the same shapes, masses and 6-DOF joint
// limits, ignored pairs through Bullet's own per-body ignore list, and the
// drives done the plain way (angular springs on the 6-DOF joints and on a
// second 6-DOF joint to the world), stiffness capped where Bullet's springs
// stay stable. It is the cost reference for our layer.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/human_drive/HumanoidRig.h"

namespace zk::bench {

// Member order matters: members are destroyed in reverse, so constraints go first, then bodies,
// then shapes, and the world and what it points to last.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 8;
        // Bullet's split impulse takes over only below this depth. At 0 any penetration counts, so
        // pushing bodies apart adds no velocity to them.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        // Bullet takes half extents: this is a 40 x 1 x 40 slab, and with its centre at y = -0.5
        // its top lies at y = 0. Mass 0 makes it static.
        auto ground = std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ground.get());
        info.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        shapes.push_back(std::move(ground));
    }
    ~BareWorld() {
        // Constraints leave first because removing one also updates the bodies it joins, which
        // must still exist.
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // Not owned. Null until the first AddHumanoid; with several figures it points at the hips of
    // the one added last.
    btRigidBody* hips = nullptr;

    void AddHumanoid(const Vector3& origin) {
        auto rig = testrig::MakeHumanoidRig(origin);
        // Runs parallel to the rig, so a bone's parent index finds its body here. The rig must
        // list a parent before its children.
        std::vector<btRigidBody*> made;
        for (const auto& b : rig) {
            std::unique_ptr<btCollisionShape> shape;
            // The rig gives full sizes, so the box is halved. Bullet's capsule height leaves out
            // the caps: height 0.5 with radius 0.1 becomes 0.3, and a capsule shorter than its two
            // caps becomes 0, a sphere.
            if (b.box)
                shape =
                    std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            else
                shape = std::make_unique<btCapsuleShape>(b.radius,
                                                         std::max(0.0f, b.height - 2 * b.radius));
            float mass = testrig::kTotalMass * b.massShare;
            btVector3 inertia;
            shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            auto body = std::make_unique<btRigidBody>(info);
            // A sleeping body would drop out of the solver and make later steps look cheaper.
            body->setActivationState(DISABLE_DEACTIVATION);
            // Each body keeps its own ignore list, so both sides are entered. Only bodies of this
            // figure are paired; different figures still collide.
            for (btRigidBody* other : made) {
                body->setIgnoreCollisionCheck(other, true);
                other->setIgnoreCollisionCheck(body.get(), true);
            }
            world.addRigidBody(body.get());
            made.push_back(body.get());
            btRigidBody* self = body.get();
            bodies.push_back(std::move(body));
            shapes.push_back(std::move(shape));
            const float deg = SIMD_PI / 180;
            const float cap = 400;  // N m / rad: beyond this the springs blow up at 200 Hz
            if (b.parent >= 0) {
                btRigidBody* parent = made[size_t(b.parent)];
                btVector3 pivot(b.position.x, b.position.y, b.position.z);
                // Bodies start unrotated, so moving the world pivot into each body's space is
                // enough. Both frames coincide at the start, which makes the rest pose angle zero
                // on each axis.
                btTransform inParent(btQuaternion::getIdentity(),
                                     parent->getCenterOfMassTransform().inverse() * pivot);
                btTransform inSelf(btQuaternion::getIdentity(),
                                   self->getCenterOfMassTransform().inverse() * pivot);
                auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*parent, *self, inParent,
                                                                          inSelf, RO_XYZ);
                j->setLinearLowerLimit(btVector3(0, 0, 0));
                j->setLinearUpperLimit(btVector3(0, 0, 0));
                // The X range is mirrored, so its ends swap as well as change sign: lowerY -20 and
                // upperY 70 become -70 to 20 degrees.
                j->setAngularLowerLimit(btVector3(-b.upperY, -b.rangeZ, -b.rangeX) * deg);
                j->setAngularUpperLimit(btVector3(-b.lowerY, b.rangeZ, b.rangeX) * deg);
                for (int axis = 0; axis < 6; ++axis)
                    j->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
                world.addConstraint(j.get(), true);
                constraints.push_back(std::move(j));
            } else {
                hips = self;
            }
            // The world drive, as angular springs to the fixed body.
            bool worldDriven = b.name.find("Leg") != std::string::npos ||
                               b.name.find("Spine") != std::string::npos ||
                               b.name.find("Hips") != std::string::npos ||
                               b.name.find("Head") != std::string::npos;
            if (worldDriven) {
                btTransform frame = btTransform::getIdentity();
                auto w = std::make_unique<btGeneric6DofSpring2Constraint>(*self, frame, RO_XYZ);
                // A lower limit above the upper one frees an axis in Bullet. All six are freed
                // here, so this constraint acts only through its springs.
                w->setLinearLowerLimit(btVector3(1, 1, 1));
                w->setLinearUpperLimit(btVector3(-1, -1, -1));
                w->setAngularLowerLimit(btVector3(1, 1, 1));
                w->setAngularUpperLimit(btVector3(-1, -1, -1));
                for (int axis = 3; axis < 6; ++axis) {
                    w->enableSpring(axis, true);
                    w->setStiffness(axis, cap);
                    w->setDamping(axis, 20);
                    w->setEquilibriumPoint(axis, 0);
                }
                world.addConstraint(w.get(), false);
                constraints.push_back(std::move(w));
            }
        }
    }

    // With zero substeps Bullet takes exactly one step of length h and carries no remainder over
    // to the next call.
    void Step(float h) { world.stepSimulation(h, 0, h); }
};

}  // namespace zk::bench
