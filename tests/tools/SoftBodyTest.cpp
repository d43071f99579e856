// The soft body: set-up replaces what was under the root with one body, one
// sphere and springs per bone (all tied into one piece); dropped on a floor
// and struck it holds its shape, stays finite and settles, even with a spring
// far past what the step can carry; the springs follow the fields each frame
// and the centre follows the bones.
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "game/tools/JointTarget.h"
#include "game/tools/SoftBody.h"

namespace zarvik {
namespace {

using zk::GameObject;
using zk::Vector3;

// A blob: a core bone and twelve on an icosahedron of radius 0.35 m around
// it, resting 0.4 m above a static floor.
class SoftBodyTest : public testing::Test {
protected:
    void SetUp() override {
        zk::Physics::SetGravity({0, -9.81f, 0});
        world.MakeActive();
        zk::Time::SetFixedDeltaTime(0.005f);
        GameObject* floor = world.CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<zk::BoxCollider>()->SetSize({10, 1, 10});

        GameObject* go = world.CreateGameObject("Blob");
        soft = go->AddComponent<SoftBody>();
        root = &world.CreateGameObject("Bones", &go->transform())->transform();
        root->SetPosition({0, 0.8f, 0});
        soft->boneRoot = root;
        soft->boneRadius = 0.1f;
        const float g = (1 + std::sqrt(5.0f)) / 2, s = 0.35f / std::sqrt(1 + g * g);
        Bone({0, 0, 0});
        for (float a : {-1.0f, 1.0f})
            for (float b : {-g, g}) {
                Bone({0, a * s, b * s});
                Bone({a * s, b * s, 0});
                Bone({b * s, 0, a * s});
            }
        center = &world.CreateGameObject("Center")->transform();
        soft->center = center;
    }
    zk::Transform* Bone(const Vector3& local) {
        auto* t = &world.CreateGameObject("Bone_" + std::to_string(root->childCount()), root)
                       ->transform();
        t->SetLocalPosition(local);
        return t;
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds / 0.005f + 0.5f); ++i) world.Tick(0.005);
    }
    std::vector<zk::Rigidbody*> Bodies() const {
        std::vector<zk::Rigidbody*> out;
        for (int i = 0; i < root->childCount(); ++i)
            out.push_back(root->GetChild(i)->gameObject().GetComponent<zk::Rigidbody>());
        return out;
    }
    // The worst relative change of a spring's length from its rest length.
    float WorstStrain() const {
        float worst = 0;
        for (zk::SpringJoint* s : soft->springs()) {
            const float d = (s->connectedBody()->transform().position() - s->transform().position())
                                .magnitude();
            worst = std::fmax(worst, std::fabs(d - s->maxDistance()) / s->maxDistance());
        }
        return worst;
    }

    zk::World world;
    SoftBody* soft = nullptr;
    zk::Transform* root = nullptr;
    zk::Transform* center = nullptr;
};

TEST_F(SoftBodyTest, SetUpReplacesWhatWasThereAndTiesEveryBoneIntoOnePiece) {
    // Left-overs of an earlier set-up, on the root and under a bone.
    GameObject& rootGo = root->gameObject();
    rootGo.AddComponent<zk::Rigidbody>();
    rootGo.AddComponent<zk::BoxCollider>();
    GameObject& deep = *world.CreateGameObject("Deep", root->GetChild(3));
    deep.AddComponent<zk::Rigidbody>();
    deep.AddComponent<zk::FixedJoint>();
    deep.AddComponent<JointTarget>();
    soft->SetComponent();

    EXPECT_FALSE(rootGo.GetComponent<zk::Rigidbody>());
    EXPECT_FALSE(rootGo.GetComponent<zk::Collider>());
    EXPECT_FALSE(deep.GetComponent<zk::Rigidbody>() || deep.GetComponent<zk::Joint>() ||
                 deep.GetComponent<JointTarget>());
    const std::vector<zk::Rigidbody*> bodies = Bodies();
    for (zk::Rigidbody* b : bodies) {
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->mass(), soft->boneMass);
        auto* sphere = b->gameObject().GetComponent<zk::SphereCollider>();
        ASSERT_TRUE(sphere);
        EXPECT_FLOAT_EQ(sphere->radius(), 0.1f);
    }
    // Each pair once, and every bone reachable from the core through springs.
    std::set<std::pair<zk::Rigidbody*, zk::Rigidbody*>> pairs;
    for (zk::SpringJoint* s : soft->springs())
        EXPECT_TRUE(pairs.insert(std::minmax(s->body(), s->connectedBody())).second);
    std::set<zk::Rigidbody*> reached{bodies[0]};
    for (size_t round = 0; round < bodies.size(); ++round)
        for (const auto& [a, b] : pairs)
            if (reached.count(a) || reached.count(b)) reached.insert({a, b});
    EXPECT_EQ(reached.size(), bodies.size());
    // A bone at the default 3.5 mm would pass through a floor in one step of
    // a fall: it is swept.
    EXPECT_EQ(bodies[0]->collisionDetectionMode(), zk::CollisionDetectionMode::Discrete);
    soft->boneRadius = 0.0035f;
    soft->SetComponent();
    EXPECT_EQ(Bodies()[0]->collisionDetectionMode(), zk::CollisionDetectionMode::Continuous);
}

TEST_F(SoftBodyTest, DroppedAndStruckItHoldsItsShapeStaysFiniteAndSettles) {
    struct Case {
        float spring, damper;
    };
    // The last asks for far more than an explicit spring survives at 200 Hz.
    for (const Case& c : {Case{400, 2}, Case{1e7f, 1e5f}}) {
        SCOPED_TRACE(c.spring);
        soft->spring = c.spring;
        soft->damper = c.damper;
        soft->SetComponent();
        Run(1.5f);  // fallen, landed, resting
        EXPECT_LT(WorstStrain(), 0.25f);
        Bodies()[5]->SetVelocity({12, 6, 0});  // a sword's hit on one bone
        float worst = 0;
        for (int i = 0; i < 10; ++i) {
            Run(0.1f);
            worst = std::fmax(worst, WorstStrain());
        }
        EXPECT_LT(worst, 0.8f);
        Run(3);
        // Settled: no spring still stretching or shrinking (it may roll on).
        float wobble = 0;
        for (zk::Rigidbody* b : Bodies()) {
            ASSERT_TRUE(b->position().IsFinite());
            EXPECT_GT(b->position().y, -0.05f);  // nothing fell through the floor
        }
        for (zk::SpringJoint* s : soft->springs()) {
            const Vector3 d = s->connectedBody()->position() - s->body()->position();
            const Vector3 closing = s->connectedBody()->velocity() - s->body()->velocity();
            wobble = std::fmax(wobble, std::fabs(Vector3::Dot(closing, d.normalized())));
        }
        EXPECT_LT(wobble, 0.05f);
        EXPECT_LT(WorstStrain(), 0.25f);
        EXPECT_LT((center->position() - soft->MeanBonePosition()).magnitude(), 1e-4f);
        EXPECT_LT(std::fabs(center->position().y - 0.35f), 0.1f);  // sitting on the floor
    }
}

TEST_F(SoftBodyTest, SpringsFollowTheFieldsUnderTheStableBound) {
    soft->SetComponent();
    soft->spring = 150;
    soft->damper = 1;
    Run(0.005f);
    ASSERT_FALSE(soft->springs().empty());
    for (zk::SpringJoint* s : soft->springs()) {
        EXPECT_FLOAT_EQ(s->spring(), 150);
        EXPECT_FLOAT_EQ(s->damper(), 1);
    }
    // The core carries twelve springs: 0.5 * 0.5 kg / (12 * 0.005^2 s^2).
    EXPECT_NEAR(soft->MaxStableSpring(), 833.3f, 0.5f);
    soft->spring = 1e6f;
    Run(0.005f);
    EXPECT_FLOAT_EQ(soft->springs()[0]->spring(), soft->MaxStableSpring());
}

}  // namespace
}  // namespace zarvik
