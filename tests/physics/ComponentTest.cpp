// The components on the scene graph: body building, transform sync with
// nested bodies, messages after the step, joints and the static facade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsThreads.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace zk {
namespace {

// Steps a live World at 0.005 s and checks what game code gets back from physics: transforms,
// messages, joint lifetimes and the answers of the Physics facade. The fixture's tests share one
// pattern: build objects above the same ground, run some fixed steps, then compare transforms with
// expected heights or with the bodies' own poses. Listener turns the callbacks it receives into
// strings, so a test can count how often a message came. The Physics and Time settings are static
// and outlive a test, so SetUp writes them again, and a test that changes another static setting
// puts it back. The last test needs no stepping and builds its components from JSON.
class Listener : public Component {
    ZK_COMPONENT(Listener, Component)
public:
    std::vector<std::string> log;
    Vector3 lastImpact;
    Vector3 lastNormal;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("enter:" + c.collider->gameObject().name());
        // Each new contact overwrites the impulse and the normal, so after several landings the
        // fields describe the latest one.
        lastImpact = c.impactImpulse;
        // An enter without contact points leaves the normal of the one before in place.
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("exit:" + c.collider->gameObject().name());
    }
    void OnTriggerEnter(Collider& other) override {
        log.push_back("trigger:" + other.gameObject().name());
    }
    void OnJointBreak(float force) override {
        // The force is cut to a whole number, which keeps the text free of float digits: a force
        // of 100.0 is logged as "break:100" and can be matched exactly.
        log.push_back("break:" + std::to_string(int(force)));
    }
    // Matches whole entries, kind and name together. Objects that share a name are counted
    // together.
    int Count(const std::string& s) const { return int(std::count(log.begin(), log.end(), s)); }
};
ZK_COMPONENT_IMPL(Listener)

class PhysicsComponents : public testing::Test {
protected:
    // The world is made active before any object is built, because the static Physics calls take
    // no world argument and the tests rely on their reaching this one.
    void SetUp() override {
        Physics::SetGravity({0, -9.81f, 0});
        Physics::SetDefaultSolverIterations(8);
        world.MakeActive();
        Time::SetFixedDeltaTime(0.005f);
        GameObject* ground = world.CreateGameObject("Ground");
        // The box is 1 m thick, so its centre at -0.5 puts the top at y = 0. Every resting height
        // below builds on that: a ball of radius 0.1 rests at 0.1.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    }
    // The position is a world position even under a parent, and it is set before the body is
    // added, so the body is built where the ball should start.
    GameObject* Ball(const char* name, const Vector3& pos, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform().SetPosition(pos);
        go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>()->SetRadius(0.1f);
        return go;
    }
    void Run(float seconds) {
        // Adding a half before the cut rounds to the nearest step. Without it a quotient that
        // float division leaves just under 60 would run 59 steps.
        int n = int(seconds / 0.005f + 0.5f);
        for (int i = 0; i < n; ++i) world.FixedStep(0.005f);
    }
    // googletest builds a new fixture object for each test, so every test starts with a new world
    // and nothing but the ground in it.
    World world;
};

TEST_F(PhysicsComponents, DropDeliversMessagesToBothSides) {
    GameObject* ball = Ball("Ball", {0, 1, 0});
    auto* heard = ball->AddComponent<Listener>();
    // The ground has a collider but no Rigidbody. It must still hear of the contact, with the ball
    // as the other side.
    auto* groundHeard = world.Find("Ground")->AddComponent<Listener>();
    // A mass other than 1 lets the impulse check below tell momentum from plain speed.
    ball->GetComponent<Rigidbody>()->SetMass(2);
    Run(1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.01f);
    EXPECT_EQ(heard->Count("enter:Ground"), 1);
    EXPECT_EQ(groundHeard->Count("enter:Ball"), 1);
    // From the ball's side the normal points up, away from the ground and toward the listener.
    EXPECT_NEAR(heard->lastNormal.y, 1, 1e-3f);
    // The centre falls from 1 to 0.1, so 0.9 m: the speed is sqrt(2 * 9.81 * 0.9) = 4.2 m/s, and 2
    // kg makes that about 8.4 N s.
    EXPECT_NEAR(heard->lastImpact.y, 2 * std::sqrt(2 * 9.81f * 0.9f), 0.5f);

    // Moving the transform teleports the body.
    ball->transform().SetPosition({0, 3, 0});
    // One step is enough for both checks: the body has fallen well under a millimetre from 3 m,
    // and the exit from the ground has to arrive in the same step that finds the pair apart.
    world.FixedStep(0.005f);
    EXPECT_GT(ball->transform().position().y, 2.9f);
    EXPECT_EQ(heard->Count("exit:Ground"), 1);
}

TEST_F(PhysicsComponents, NestedBodiesWriteBackParentsFirst) {
    // hips -> neck (plain) -> head, the head jointed to the hips.
    GameObject* hips = world.CreateGameObject("Hips");
    // The hips' box is 0.2 high, so they come to rest at 0.1 after a fall of 0.9 m. That takes
    // about 0.43 s, inside the 0.6 s run below.
    hips->transform().SetPosition({0, 1, 0});
    auto* hipsBody = hips->AddComponent<Rigidbody>();
    hips->AddComponent<BoxCollider>()->SetSize({0.3f, 0.2f, 0.2f});
    GameObject* neck = world.CreateGameObject("Neck", &hips->transform());
    // The neck has no body of its own, so nothing but its parent's transform moves it.
    neck->transform().SetLocalPosition({0, 0.3f, 0});
    GameObject* head = world.CreateGameObject("Head", &neck->transform());
    head->transform().SetLocalPosition({0, 0.2f, 0});
    auto* headBody = head->AddComponent<Rigidbody>();
    head->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* j = head->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(hipsBody);
    // The head starts at 1.5, so an anchor 0.2 below its origin puts the joint at the neck, at
    // 1.3.
    j->SetAnchor({0, -0.2f, 0});
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    // With the turns locked as well as the shifts, the two bodies act as one rigid piece. A free
    // turn would let the head tip over on landing and spoil the height check.
    j->SetAngularXMotion(ConfigurableJointMotion::Locked);
    j->SetAngularYMotion(ConfigurableJointMotion::Locked);
    j->SetAngularZMotion(ConfigurableJointMotion::Locked);
    Run(0.6f);
    // Both fell together onto the ground; the head still sits above the hips
    // and its transform matches its simulated pose.
    EXPECT_NEAR(hips->transform().position().y, 0.1f, 0.02f);
    // The local offsets add up through the plain neck: 0.3 + 0.2 = 0.5.
    EXPECT_NEAR(head->transform().position().y - hips->transform().position().y, 0.5f, 0.01f);
    // This tight bound is the order check. If the hips were written after the head, their move
    // would drag the head's transform along by a step's fall, far more than 1e-5.
    EXPECT_NEAR(Vector3::Distance(head->transform().position(), headBody->position()), 0, 1e-5f);
    EXPECT_NEAR(neck->transform().position().y, hips->transform().position().y + 0.3f, 1e-4f);
}

// Ragdoll-like chains under eight root objects, written back root by root
// side by side: every transform lands on its simulated pose, to the bit the
// same on one thread and on four, also after a chain moves to another root.
TEST_F(PhysicsComponents, ChainsUnderManyRootsWriteBackTheSameOnOneAndFourThreads) {
    // Builds and steps the whole scene in a world of its own, so the two runs start from the same
    // state and differ in nothing but the thread count.
    auto run = [this](int threads) {
        physics::PhysicsThreads::SetCount(threads);
        World w;
        w.MakeActive();
        std::vector<GameObject*> roots, bodies;
        for (int r = 0; r < 8; ++r) {
            GameObject* root = w.CreateGameObject("Root");
            // The roots stand 1.5 m apart, which keeps the chains clear of each other. This world
            // has no ground, so the bodies fall freely.
            root->transform().SetPosition({float(r) * 1.5f, 0, 0});
            roots.push_back(root);
            Transform* parent = &root->transform();
            for (int link = 0; link < 4; ++link) {
                // body, plain, body, plain...: nested bones with a plain joint between.
                GameObject* go = w.CreateGameObject("Link", parent);
                go->transform().SetLocalPosition({0.1f, link == 0 ? 1.0f : 0.25f, 0});
                if (link % 2 == 0) {
                    // No joint ties the bodies together, so the upper one falls by itself while
                    // its parent transform spins. Its local pose must be worked out anew each step
                    // to cancel that spin, and the differing spins give each chain its own poses.
                    go->AddComponent<Rigidbody>()->SetAngularVelocity({float(r), 1, 0});
                    go->AddComponent<SphereCollider>()->SetRadius(0.1f);
                    bodies.push_back(go);
                }
                parent = &go->transform();
            }
        }
        for (int i = 0; i < 100; ++i) w.FixedStep(0.005f);
        // The first chain moves to the last root (same depth, parents first).
        bodies[0]->transform().SetParent(&roots.back()->transform());
        // The second hundred steps run with the first chain under the last root, so a grouping by
        // root kept from before the move would show in the poses.
        for (int i = 0; i < 100; ++i) w.FixedStep(0.005f);
        std::vector<Vector3> poses;
        for (GameObject* go : bodies) {
            const Vector3 p = go->transform().position();
            // Checked inside the run as well as between runs: two runs could agree with each other
            // and still both be off their simulated poses.
            EXPECT_NEAR(Vector3::Distance(p, go->GetComponent<Rigidbody>()->position()), 0, 1e-5f);
            poses.push_back(p);
        }
        // The thread count is static and the local world dies on return, so both are put back
        // before leaving: one thread, and the fixture's world active again.
        physics::PhysicsThreads::SetCount(1);
        world.MakeActive();
        return poses;
    };
    // The runs follow one another in this order, since each declarator is completed before the
    // next begins.
    const std::vector<Vector3> one = run(1), four = run(4);
    // Fatal on purpose, because the loop below indexes both lists with one counter.
    ASSERT_EQ(one.size(), four.size());
    for (size_t i = 0; i < one.size(); ++i) {
        // Exact equality, not a tolerance: a result that depended on the order in which threads
        // finish could differ in the last bits alone.
        EXPECT_EQ(one[i].x, four[i].x) << "body " << i;
        EXPECT_EQ(one[i].y, four[i].y) << "body " << i;
        EXPECT_EQ(one[i].z, four[i].z) << "body " << i;
    }
    // Guards against two runs that agree because nothing moved. Each chain adds two bodies, so
    // index 2 is the lower body of the second chain, which started at y = 1.
    EXPECT_LT(one[2].y, 0.5f) << "the chains fell";
}

TEST_F(PhysicsComponents, KinematicChildIsCarriedByAFallingParent) {
    // A held object: a kinematic body with an off-centre shape (its centre of
    // mass is not its origin) under a dynamic one that falls.
    GameObject* hand = Ball("Hand", {0, 2, 0});
    GameObject* held = world.CreateGameObject("Held", &hand->transform());
    held->transform().SetLocalPosition({0.3f, 0, 0});
    auto* heldBody = held->AddComponent<Rigidbody>();
    heldBody->SetIsKinematic(true);
    auto* box = held->AddComponent<BoxCollider>();
    box->SetSize({0.2f, 0.4f, 0.2f});
    // The shape's centre lies 0.44 above the origin. Mistaking the centre of mass for the origin
    // would shift the held object by about that much, far outside the 0.02 allowed below.
    box->SetCenter({0, 0.44f, 0});
    // In 0.3 s the hand falls 0.5 * 9.81 * 0.09 = 0.44 m, to about 1.56, which is what the 1.7
    // bound below relies on.
    Run(0.3f);
    const Vector3 offset = held->transform().position() - hand->transform().position();
    EXPECT_LT(hand->transform().position().y, 1.7f);
    EXPECT_NEAR(offset.x, 0.3f, 0.02f);
    EXPECT_NEAR(offset.y, 0, 0.02f);
}

TEST_F(PhysicsComponents, ConnectedAnchorMovedEveryStepKeepsItsJoint) {
    GameObject* ball = Ball("Ball", {0, 2, 0});
    auto* j = ball->AddComponent<ConfigurableJoint>();
    // Switched off so that the connected anchor is the one set here. With no connected body it is
    // a point in the world, and it starts on the ball.
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor({0, 2, 0});
    j->SetXMotion(ConfigurableJointMotion::Free);
    j->SetYMotion(ConfigurableJointMotion::Free);
    j->SetZMotion(ConfigurableJointMotion::Free);
    // All three axes are free, so this drive alone holds the ball up and pulls it after the
    // anchor.
    j->SetLinearDrive({4000, 120, 1e9f});
    Run(0.1f);
    // Read after a few steps, when the joint has been built, and compared again after the 200
    // moves.
    const physics::JointId id = j->jointId();
    ASSERT_NE(id, physics::kInvalidId);
    for (int i = 1; i <= 200; ++i) {
        // The anchor goes 5 mm a step, which is 1 m/s, and ends at x = 1. The ball may trail it by
        // up to 5 cm.
        j->SetConnectedAnchor({i * 0.005f, 2, 0});
        world.FixedStep(0.005f);
    }
    EXPECT_EQ(j->jointId(), id) << "moving the anchor must not rebuild the joint";
    EXPECT_NEAR(ball->transform().position().x, 1, 0.05f);
    EXPECT_NEAR(ball->transform().position().y, 2, 0.05f);
}

TEST_F(PhysicsComponents, BodiesCanGoBeforeTheirJoints) {
    // Tearing a ragdoll down in any order: each end's body first, then the
    // joint. Under the sanitizers a joint that reached back into a destroyed
    // body fails here.
    for (int removeConnectedFirst = 0; removeConnectedFirst < 2; ++removeConnectedFirst) {
        // The centres are 0.3 apart and the radii 0.1 each, so the joint is the only thing between
        // the two balls.
        GameObject* a = Ball("A", {0, 1, 0});
        GameObject* b = Ball("B", {0, 1.3f, 0});
        auto* j = a->AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(b->GetComponent<Rigidbody>());
        j->SetXMotion(ConfigurableJointMotion::Locked);
        j->SetYMotion(ConfigurableJointMotion::Locked);
        j->SetZMotion(ConfigurableJointMotion::Locked);
        Run(0.05f);
        GameObject* first = removeConnectedFirst ? b : a;
        // Only the Rigidbody goes. Its object and the joint stay, and the steps that follow run
        // with a joint that has lost one end.
        world.DestroyImmediate(first->GetComponent<Rigidbody>());
        Run(0.05f);
        world.DestroyImmediate(j);
        Run(0.2f);
        GameObject* other = removeConnectedFirst ? a : b;
        // A bad leftover from the joint could turn the survivor's pose into NaN or infinity, which
        // this catches even without a sanitizer.
        EXPECT_TRUE(other->GetComponent<Rigidbody>()->position().IsFinite());
        // Both objects go before the next pass, so it does not meet the balls of this one.
        world.DestroyImmediate(a);
        world.DestroyImmediate(b);
    }
}

TEST_F(PhysicsComponents, ColliderMovesToANewBodyBetweenItAndItsOldOne) {
    GameObject* hips = Ball("Hips", {0, 1, 0});
    auto* hipsBody = hips->GetComponent<Rigidbody>();
    GameObject* arm = world.CreateGameObject("Arm", &hips->transform());
    arm->transform().SetLocalPosition({0.3f, 0, 0});
    auto* armCollider = arm->AddComponent<BoxCollider>();
    armCollider->SetSize({0.2f, 0.1f, 0.1f});
    Run(0.02f);
    // The arm has no body yet, so its collider belongs to the nearest one above it, the hips.
    EXPECT_EQ(armCollider->attachedRigidbody(), hipsBody);
    // The arm's own body now stands between the collider and the hips, and must take the collider
    // over.
    auto* armBody = arm->AddComponent<Rigidbody>();
    Run(0.02f);
    EXPECT_EQ(armCollider->attachedRigidbody(), armBody);
    // The old body no longer lists the collider: destroying both in this
    // order must not reach the freed collider.
    world.DestroyImmediate(armCollider);
    // The hips die after the collider. Had they kept the old entry, tearing them down would touch
    // freed memory.
    world.DestroyImmediate(hipsBody);
    Run(0.05f);
    EXPECT_TRUE(armBody->position().IsFinite());
}

TEST_F(PhysicsComponents, TriggerAndRaycastSeeComponents) {
    GameObject* zone = world.CreateGameObject("Zone");
    zone->transform().SetPosition({0, 0.5f, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({1, 0.2f, 1});
    box->SetIsTrigger(true);
    GameObject* ball = Ball("Ball", {0, 1, 0});
    auto* heard = ball->AddComponent<Listener>();
    Run(0.6f);
    EXPECT_EQ(heard->Count("trigger:Zone"), 1);
    EXPECT_EQ(heard->Count("enter:Ground"), 1);

    RaycastHit hit;
    // At x = 3 the ray passes clear of both the zone, which ends at 0.5, and the ball, so the
    // ground is the first thing it meets.
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), world.Find("Ground"));
    // A collider without a body above it reports null here, so callers must check before using it.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The call fills the storage it is given and returns how many entries are valid, so the list
    // is sized beforehand.
    std::vector<RaycastHit> hits(8);
    int n = Physics::RaycastNonAlloc({0, 5, 0}, {0, -1, 0}, hits);
    // From the top the ray meets the zone at 0.6, the ball at 0.2 and the ground at 0. Triggers
    // count as hits here, and the order is nearest first.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[1].rigidbody, ball->GetComponent<Rigidbody>());
    // The query spans 0.05 to 0.15 in height, above the ground and below the zone's lower face at
    // 0.4, so just the ball is found.
    EXPECT_EQ(Physics::OverlapSphere({0, 0.1f, 0}, 0.05f).size(), 1u);
}

TEST_F(PhysicsComponents, IgnoreCollisionAndDisabledCollider) {
    GameObject* a = Ball("A", {0, 1, 0});
    Physics::IgnoreCollision(a->GetComponent<Collider>(),
                             world.Find("Ground")->GetComponent<Collider>());
    GameObject* b = Ball("B", {1, 1, 0});
    b->GetComponent<Collider>()->SetEnabled(false);
    // Free fall for 0.8 s covers about 3.1 m, so both balls end far below the ground's top unless
    // something stops them.
    Run(0.8f);
    EXPECT_LT(a->transform().position().y, -0.5f);
    EXPECT_LT(b->transform().position().y, -0.5f);
}

TEST_F(PhysicsComponents, ResizedCollidersRebuildTheirBodyAndKeepIgnores) {
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    auto* sphere = ball->GetComponent<SphereCollider>();
    GameObject* box = world.CreateGameObject("Shelf");
    // The shelf stands on the ground with its top at 0.5. A rider that collided with it would stop
    // at 0.6 instead of 0.1.
    box->transform().SetPosition({3, 0.25f, 0});
    auto* shelf = box->AddComponent<BoxCollider>();
    shelf->SetSize({1, 0.5f, 1});
    GameObject* rider = Ball("Rider", {3, 1, 0});
    Physics::IgnoreCollision(rider->GetComponent<Collider>(), shelf);
    Run(1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.01f);
    EXPECT_LT(rider->transform().position().y, 0.2f);  // fell through the shelf
    // The ball rests at 0.1, so the larger radius starts 0.2 deep in the ground and the solver has
    // to lift it to 0.3.
    sphere->SetRadius(0.3f);
    shelf->SetSize({1, 0.6f, 1});
    // Put back above the shelf, the rider must fall through again. If the resize had lost the
    // ignored pair, it would stop at 0.65.
    rider->transform().SetPosition({3, 1, 0});
    Run(1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.3f, 0.01f);
    EXPECT_LT(rider->transform().position().y, 0.2f);
}

TEST_F(PhysicsComponents, ColliderAddedBeforeItsBodyLeavesNoStaticCopy) {
    // The collider goes on first, then the body; the steps that follow come
    // in several orders. A setter that needs the body (SetMass) builds it at
    // once, outside the flush. In every order the box must fall as one body
    // and rest on the ground, with no static copy left where it started.
    enum Op { kBody, kResize, kMass, kStep };
    const std::vector<std::vector<Op>> orders = {
        {kBody, kResize, kMass},  // the floe's order
        {kBody, kMass, kResize},        {kBody, kResize},
        {kStep, kBody, kResize, kMass}, {kBody, kStep, kResize},
    };
    // Each order gets its own column, 1.5 m from the last, so the ray below cannot meet an earlier
    // start position.
    for (size_t n = 0; n < orders.size(); ++n) {
        GameObject* go = world.CreateGameObject("Box" + std::to_string(n));
        go->transform().SetPosition({1.5f * float(n), 1, 0});
        auto* box = go->AddComponent<BoxCollider>();
        Rigidbody* body = nullptr;
        for (Op op : orders[n]) {
            if (op == kBody) body = go->AddComponent<Rigidbody>();
            if (op == kResize) box->SetSize({0.5f, 0.5f, 0.5f});
            // Needs the body, so an order that has kMass must put kBody before it.
            if (op == kMass) body->SetMass(20);
            if (op == kStep) world.FixedStep(0.005f);
        }
        Run(1.5f);
        // Half the resized box's height of 0.5. A copy left at the start would hold the box up or
        // push it aside.
        EXPECT_NEAR(body->position().y, 0.25f, 0.01f) << "order " << n;
        RaycastHit hit;
        // The ray runs from 1.6 down to 0.7. It crosses the start position at 1 and ends above the
        // resting box, whose top is at 0.5, so a hit can only be a leftover.
        EXPECT_FALSE(Physics::Raycast({1.5f * float(n), 1.6f, 0}, {0, -1, 0}, hit, 0.9f))
            << "order " << n << ": something is left where the box started";
        world.DestroyImmediate(go);
    }
}

TEST_F(PhysicsComponents, JointBreakMessageThenTheJointIsGone) {
    GameObject* shell = Ball("Shell", {0, 2, 0});
    auto* heard = shell->AddComponent<Listener>();
    // No connected body is set, so the joint pins the shell to its place in the world; the height
    // check before the push shows that it holds.
    auto* fixed = shell->AddComponent<FixedJoint>();
    fixed->SetBreakForce(100);
    Run(0.2f);
    EXPECT_NEAR(shell->transform().position().y, 2, 0.001f);
    shell->GetComponent<Rigidbody>()->AddForce({0, 500, 0});
    world.Tick(0.005);
    // The message carries the limit of 100, not the 500 that was applied.
    EXPECT_EQ(heard->Count("break:100"), 1);
    EXPECT_EQ(shell->GetComponent<FixedJoint>(), nullptr);
    Run(0.3f);
    EXPECT_LT(shell->transform().position().y, 1.8f);  // free: it falls
}

TEST_F(PhysicsComponents, ExplicitSimulationWhenAutoSimulationIsOff) {
    GameObject* ball = Ball("Ball", {0, 2, 0});
    // The switch is static, so it is turned on again before the test ends. The expectation in
    // between does not return early, so that line is reached.
    Physics::SetAutoSimulation(false);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 2);
    // Ten steps of 0.01 make 0.1 s and a drop of 0.049 m. Stepping adds a few millimetres to the
    // exact formula, which the tolerance covers.
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.01f);
    Physics::SetAutoSimulation(true);
    EXPECT_NEAR(ball->transform().position().y, 2 - 0.5f * 9.81f * 0.1f * 0.1f, 0.01f);
}

TEST_F(PhysicsComponents, ChildCollidersJoinTheirBody) {
    GameObject* cart = world.CreateGameObject("Cart");
    cart->transform().SetPosition({0, 1, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetMass(3);
    for (float x : {-0.5f, 0.5f}) {
        GameObject* wheel = world.CreateGameObject("Wheel", &cart->transform());
        wheel->transform().SetLocalPosition({x, 0, 0});
        // The wheels have colliders but no bodies, so both shapes go to the cart's body and move
        // as one with it.
        wheel->AddComponent<CapsuleCollider>()->SetRadius(0.1f);
    }
    Run(1.0f);
    // The two capsules sit evenly about the origin, so the centre of mass stays in the middle.
    EXPECT_NEAR(body->worldCenterOfMass().x, 0, 1e-3f);
    // Rests on the capsules' lower caps (height 2, radius 0.1).
    EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.02f);
    // The child keeps the cart's height, so the cart has not tipped to one side.
    EXPECT_NEAR(cart->transform().GetChild(0)->position().y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Settings that were never honoured are no longer read: stored files that
// still carry them load, the values are dropped, and the first file that sets
// one is reported once per type.
TEST(RetiredPhysicsFields, OldFilesLoadWithOneWarningPerType) {
    // The serializer has to know the component types before it can build them from their names.
    RegisterPhysicsModule();
    int warnings = 0;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view) {
        if (level == LogLevel::Warning) ++warnings;
    });
    const Json node = Json::parse(R"({"name": "Arm", "components": [
        {"type": "Rigidbody", "mass": 2.5, "solverIterations": 30, "collisionDetectionMode": 2},
        {"type": "ConfigurableJoint",
         "slerpDrive": {"positionSpring": 40, "useAcceleration": true}}]})");
    // Built twice from the same node: the second build must bring the values but no further
    // warnings.
    auto first = SceneSerializer::BuildNode(node, "old.json");
    auto second = SceneSerializer::BuildNode(node, "old.json");
    // Put back before the first assertion. The sink refers to a local counter, and a failed ASSERT
    // would return with it still installed.
    Log::SetSink(std::move(previous));
    ASSERT_TRUE(first && second);
    auto* rb = first->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass(), 2.5f);
    // The stored mode 2 is read as Continuous, and the save below writes it as 1, so an old file
    // is brought up to date by loading and saving it.
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    // A retired key inside the drive is dropped by itself; its neighbours still load.
    EXPECT_EQ(first->GetComponent<ConfigurableJoint>()->slerpDrive().positionSpring, 40.0f);
    // solverIterations, useAcceleration and the old mode: one each, not again.
    EXPECT_EQ(warnings, 3);
    const Json saved = SceneSerializer::SaveNode(*first);
    EXPECT_FALSE(saved.dump().find("solverIterations") != std::string::npos);
    EXPECT_EQ(saved["components"][0]["collisionDetectionMode"], 1);
}

}  // namespace
}  // namespace zk
