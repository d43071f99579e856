// The swordsman's costs on the five-enemy arena (a player and five enemies,
// as in Level_6):
//   FiveEnemyStep       one physics step of the game: every unit's posture,
//                       walking, eyes and sword, the joint drives, and Bullet;
//                       reports heap allocations per step (target: zero)
//   FiveEnemyUnitsOnly  the units' own share of that step (no physics engine);
//                       reports its heap allocations per step (target: zero)
//   FiveEnemyPhysicsOnly the physics share of that step (PhysicsSystem: sync,
//                       Bullet, write-back, contact messages); reports its heap
//                       allocations per step (target: zero)
// Allocations are operator new calls plus Bullet's own (it allocates with
// malloc through its allocator hook, which is counted too: bullet_allocs/step).
//   BareBulletSameBodies the same bodies, shapes and joints stepped in a plain
//                       Bullet world with nothing of the game around them
//   Frame540x960        one rendered frame of the arena at 540 x 960
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/ZarvikHuman.h"
#include "shared/Arenas.h"
#include "shared/HumanScene.h"

namespace {
// Every allocation (operator new and Bullet's own) and Bullet's alone, since start.
long long AllAllocations() {
    return zk::Allocations().total();
}
long long BulletAllocations() {
    return zk::Allocations().bullet;
}
}  // namespace

namespace {

using shared::HumanScene;

void Populate(HumanScene& scene) {
    shared::SpawnFiveEnemyFight(scene);
}

void FiveEnemyStep(benchmark::State& state) {
    HumanScene scene(false);
    Populate(scene);
    scene.Frames(60);  // settle and warm every buffer
    long long steps = 0;
    const long long before = AllAllocations();
    const long long bulletBefore = BulletAllocations();
    for (auto _ : state) {
        scene.world.Tick(0.005);  // exactly one physics step
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(AllAllocations() - before) / static_cast<double>(steps);
    state.counters["bullet_allocs/step"] =
        static_cast<double>(BulletAllocations() - bulletBefore) / static_cast<double>(steps);
    state.counters["bodies"] = 0;
    int bodies = 0;
    for (auto& r : scene.world.roots())
        bodies += static_cast<int>(r->GetComponentsInChildren<zk::Rigidbody>().size());
    state.counters["bodies"] = bodies;
}
BENCHMARK(FiveEnemyStep)->Unit(benchmark::kMicrosecond);

// The units' own share of a step (posture, walking, eyes, sword, joint
// controllers), without the physics engine: must not allocate.
void FiveEnemyUnitsOnly(benchmark::State& state) {
    HumanScene scene(false);
    Populate(scene);
    scene.Frames(60);
    long long steps = 0;
    const long long before = AllAllocations();
    for (auto _ : state) {
        for (auto* p : scene.players) p->ManualFixedUpdate();
        for (auto* e : scene.enemies) e->ManualFixedUpdate();
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(AllAllocations() - before) / static_cast<double>(steps);
}
BENCHMARK(FiveEnemyUnitsOnly)->Unit(benchmark::kMicrosecond);

// The physics share of a step: the units run first (not counted), then the
// world's physics as its fixed step does it.
void FiveEnemyPhysicsOnly(benchmark::State& state) {
    HumanScene scene(false);
    Populate(scene);
    scene.Frames(60);
    zk::PhysicsSystem* physics = zk::PhysicsSystem::Of(&scene.world);
    long long steps = 0, allocations = 0, bulletAllocations = 0;
    for (auto _ : state) {
        for (auto* p : scene.players) p->ManualFixedUpdate();
        for (auto* e : scene.enemies) e->ManualFixedUpdate();
        const long long before = AllAllocations();
        const long long bulletBefore = BulletAllocations();
        physics->Simulate(0.005f);
        allocations += AllAllocations() - before;
        bulletAllocations += BulletAllocations() - bulletBefore;
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["bullet_allocs/step"] =
        static_cast<double>(bulletAllocations) / static_cast<double>(steps);
}
BENCHMARK(FiveEnemyPhysicsOnly)->Unit(benchmark::kMicrosecond);

// The arena's bodies and joints rebuilt in plain Bullet.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    ~BareWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

btVector3 Bt(const zk::Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const zk::Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

void BareBulletSameBodies(benchmark::State& state) {
    HumanScene scene(false);
    Populate(scene);
    scene.Frames(60);
    BareWorld bare;
    bare.world.setGravity({0, -9.81f, 0});
    bare.world.getSolverInfo().m_numIterations = 8;
    std::map<zk::Rigidbody*, btRigidBody*> map;
    std::vector<zk::Rigidbody*> all;
    for (auto& r : scene.world.roots()) {
        if (!r->activeInHierarchy()) continue;
        for (auto* rb : r->GetComponentsInChildren<zk::Rigidbody>()) all.push_back(rb);
    }
    for (zk::Rigidbody* rb : all) {
        auto compound = std::make_unique<btCompoundShape>();
        for (auto* c : rb->gameObject().GetComponentsInChildren<zk::Collider>()) {
            if (c->attachedRigidbody() != rb) continue;
            const zk::physics::ShapeDesc d = c->Shape();
            std::unique_ptr<btCollisionShape> s;
            if (d.type == zk::physics::ShapeType::Box)
                s = std::make_unique<btBoxShape>(Bt(d.size * 0.5f));
            else if (d.type == zk::physics::ShapeType::Capsule)
                s = std::make_unique<btCapsuleShape>(d.radius,
                                                     std::max(0.0f, d.height - 2 * d.radius));
            else
                s = std::make_unique<btSphereShape>(d.radius);
            compound->addChildShape(btTransform(Bt(d.rotation), Bt(d.center)), s.get());
            bare.shapes.push_back(std::move(s));
        }
        if (compound->getNumChildShapes() == 0) {
            auto s = std::make_unique<btSphereShape>(0.01f);
            compound->addChildShape(btTransform::getIdentity(), s.get());
            bare.shapes.push_back(std::move(s));
        }
        btVector3 inertia;
        compound->calculateLocalInertia(rb->mass(), inertia);
        auto motion = std::make_unique<btDefaultMotionState>(
            btTransform(Bt(rb->rotation()), Bt(rb->position())));
        auto body =
            std::make_unique<btRigidBody>(rb->mass(), motion.get(), compound.get(), inertia);
        body->setDamping(rb->drag(), rb->angularDrag());
        bare.world.addRigidBody(body.get());
        map[rb] = body.get();
        bare.shapes.push_back(std::move(compound));
        bare.motions.push_back(std::move(motion));
        bare.bodies.push_back(std::move(body));
    }
    auto floorShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    auto floor = std::make_unique<btRigidBody>(0, nullptr, floorShape.get());
    bare.world.addRigidBody(floor.get());
    int jointCount = 0;
    for (zk::Rigidbody* rb : all) {
        std::vector<zk::ConfigurableJoint*> js;
        rb->gameObject().GetComponents(js);
        for (zk::ConfigurableJoint* j : js) {
            zk::Rigidbody* other = j->connectedBody();
            if (!other || !map.count(other)) continue;
            btRigidBody* a = map[rb];
            btRigidBody* b = map[other];
            const btTransform frameA = btTransform::getIdentity();
            const btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform();
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB);
            c->setLinearLowerLimit({0, 0, 0});
            c->setLinearUpperLimit({0, 0, 0});
            const float d2r = SIMD_PI / 180.0f;
            c->setAngularLowerLimit({j->lowAngularXLimit().limit * d2r,
                                     -j->angularYLimit().limit * d2r,
                                     -j->angularZLimit().limit * d2r});
            c->setAngularUpperLimit({j->highAngularXLimit().limit * d2r,
                                     j->angularYLimit().limit * d2r,
                                     j->angularZLimit().limit * d2r});
            bare.world.addConstraint(c.get(), true);
            bare.joints.push_back(std::move(c));
            ++jointCount;
        }
    }
    for (auto _ : state) bare.world.stepSimulation(0.005f, 0, 0.005f);
    state.counters["bodies"] = static_cast<double>(bare.bodies.size());
    state.counters["joints"] = jointCount;
    bare.world.removeRigidBody(floor.get());
}
BENCHMARK(BareBulletSameBodies)->Unit(benchmark::kMicrosecond);

void Frame540x960(benchmark::State& state) {
    HumanScene scene(true, 540, 960);
    if (!scene.renderer || !scene.renderer->ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    Populate(scene);
    scene.LookAt({0, 5.5f, -6.5f}, {0, 1, 4});
    scene.Frames(30);
    for (auto _ : state) {
        scene.world.Tick(1.0 / 60.0);
        scene.renderer->RenderFrame();
    }
    state.counters["render_ms"] = scene.renderer->lastFrameMilliseconds();
}
BENCHMARK(Frame540x960)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
