// Ids with generations: an id kept past its record's life is refused and
// reported at every kind of entry, even once its slot holds a new record;
// component lookups through a stale id give null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/physics/PhysicsTestScene.h"

namespace zk::physics::test {
namespace {

// Collects the errors logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~ErrorLog() { Log::SetSink(std::move(previous_)); }
    std::vector<std::string> errors;

private:
    Log::Sink previous_;
};

bool Mentions(const std::vector<std::string>& errors, const std::string& text) {
    for (const std::string& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

TEST(PhysicsIds, StaleBodyIdIsReportedAndNeverReachesTheSlotsNewRecord) {
    TestScene t;
    BodyId ground = t.Ground();
    BodyId old = t.Box({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 1);
    ColliderId oldCollider = t.C(old);
    JointDesc jd;
    jd.bodyA = old;
    JointId oldJoint = t.scene.CreateJoint(jd);
    t.scene.DestroyBody(old);
    EXPECT_FALSE(t.scene.IsBodyValid(old));
    EXPECT_FALSE(t.scene.IsColliderValid(oldCollider));
    EXPECT_FALSE(t.scene.IsJointValid(oldJoint));

    // The freed slots are reused: the new records must not answer to the old ids.
    BodyId fresh = t.Box({3, 1, 0}, {0.2f, 0.2f, 0.2f}, 1);
    ColliderId freshCollider = t.C(fresh);
    ASSERT_EQ(fresh.index, old.index);
    ASSERT_EQ(freshCollider.index, oldCollider.index);
    EXPECT_NE(fresh, old);
    EXPECT_NE(freshCollider, oldCollider);

    ErrorLog log;
    t.scene.Teleport(old, {-5, 1, 0}, {});
    t.scene.AddForce(old, {0, 1000, 0}, ForceMode::Impulse);
    t.scene.SetKinematic(old, true);
    EXPECT_EQ(t.scene.Mass(old), 0.0f);
    EXPECT_TRUE(t.scene.Colliders(old).empty());
    EXPECT_EQ(t.scene.BodyOf(oldCollider), kInvalidId);
    t.scene.SetColliderEnabled(oldCollider, false);
    t.scene.IgnoreCollision(oldCollider, t.C(ground), true);
    t.scene.SetSlerpDrive(oldJoint, {100, 1, 1000});
    jd.bodyA = old;
    EXPECT_EQ(t.scene.CreateJoint(jd), kInvalidId);
    t.scene.DestroyBody(old);  // twice: reported, and the new record survives

    EXPECT_GE(log.errors.size(), 10u);
    EXPECT_TRUE(Mentions(log.errors, "[PhysicsScene.Teleport] body id"));
    EXPECT_TRUE(Mentions(log.errors, "[PhysicsScene.SetColliderEnabled] collider id"));
    EXPECT_TRUE(Mentions(log.errors, "[PhysicsScene.SetSlerpDrive] joint id"));
    EXPECT_TRUE(Mentions(log.errors, "was destroyed"));

    // None of it touched the record now in the slot.
    EXPECT_TRUE(t.scene.IsBodyValid(fresh));
    EXPECT_EQ(t.scene.Position(fresh), (Vector3{3, 1, 0}));
    EXPECT_FALSE(t.scene.IsKinematic(fresh));
    EXPECT_TRUE(t.scene.IsColliderEnabled(freshCollider));
    EXPECT_FALSE(t.scene.IsIgnored(freshCollider, t.C(ground)));
    t.Run(0.5f);
    EXPECT_LT(t.scene.Position(fresh).y, 1.0f);  // still falls: no stale impulse, not kinematic
}

TEST(PhysicsIds, NullAndForeignIds) {
    TestScene t;
    BodyId b = t.Box({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 1);
    ErrorLog log;
    // A null id is a quiet "none".
    t.scene.Teleport(kInvalidId, {}, {});
    EXPECT_EQ(t.scene.BodyOf(ColliderId{}), kInvalidId);
    EXPECT_TRUE(log.errors.empty());
    // An id this scene never made (another scene's, or made up) is reported.
    t.scene.SetMass(BodyId{b.index + 40, 0}, 3);
    t.scene.SetMass(BodyId{b.index, b.generation + 1}, 3);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(Mentions(log.errors, "never made by this scene"));
    EXPECT_EQ(t.scene.Mass(b), 1.0f);
}

// A component's old collider id resolves to nothing once its body has been
// rebuilt, and to nothing once the component is destroyed.
TEST(PhysicsIds, ComponentLookupThroughStaleIds) {
    World world;
    world.MakeActive();
    GameObject* go = world.CreateGameObject("Box");
    auto* rb = go->AddComponent<Rigidbody>();
    auto* box = go->AddComponent<BoxCollider>();
    PhysicsSystem* sys = PhysicsSystem::Of(&world);
    ColliderId first = box->colliderId();
    BodyId firstBody = rb->bodyId();
    ASSERT_EQ(sys->ColliderOf(first), box);
    ASSERT_EQ(sys->RigidbodyOf(firstBody), rb);

    box->SetSize({2, 2, 2});  // rebuilds the body
    ColliderId second = box->colliderId();
    EXPECT_NE(second, first);
    EXPECT_EQ(sys->ColliderOf(second), box);
    EXPECT_EQ(sys->ColliderOf(first), nullptr);
    EXPECT_EQ(sys->RigidbodyOf(firstBody), nullptr);

    world.DestroyImmediate(box);
    EXPECT_EQ(sys->ColliderOf(second), nullptr);
}

}  // namespace
}  // namespace zk::physics::test
