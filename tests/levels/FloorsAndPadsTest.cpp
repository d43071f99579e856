// The breaking floor, the turning drum, the jump pads and the egg: a block a
// fighter stands on holds, and drops once he has left it (not when one foot
// lifts); a fallen block freezes only away from the fighters and goes quiet
// below -5 m and -50 m; the drum turns at 10 to 29 degrees a second either
// way; a pad throws only a living fighter's foot, every part at one velocity,
// as high as the throw says, and his damping comes back on landing; the
// egg's shells leave it hollow and break off one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/RagdollJoint.h"
#include "game/levels/Egg.h"
#include "game/levels/EggShell.h"
#include "game/levels/LevelTypes.h"
#include "game/levels/Level_BrokenFloor_Block.h"
#include "game/levels/Level_Cylinder.h"
#include "game/levels/Level_Jump.h"
#include "game/levels/ZarvikJumpFloor.h"
#include "game/settings/LayerSettings.h"
#include "game/settings/SettingsTypes.h"

namespace zarvik {
namespace {

using zk::GameObject;
using zk::Vector3;

class GimmickWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLevelTypes();
        RegisterSettingsTypes();
        zk::Assets::SetRoot(ZK_SOURCE_DIR "/assets");
        world.MakeActive();
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        zk::Physics::SetDefaultSolverIterations(8);  // as every level starts
        GameObject* lv = world.CreateGameObject("Level");
        level = lv->AddComponent<ZarvikLevel>();
        Registries::level = level;
        GameObject* p = world.CreateGameObject("Player", &lv->transform());
        level->player = p->AddComponent<ZarvikPlayer>();
        unit = world.CreateGameObject("Unit", &p->transform())->AddComponent<ZarvikUnit>();
        level->player->unit = unit;
    }
    void TearDown() override { Registries::level = nullptr; }

    // A body part of the player's unit: a small box with a ragdoll joint.
    RagdollJoint* Part(const char* name, const Vector3& at, bool foot) {
        GameObject* go = world.CreateGameObject(name, &unit->transform());
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<zk::Rigidbody>();
        go->AddComponent<zk::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* j = go->AddComponent<RagdollJoint>();
        j->rigidbody = body;
        unit->joints.emplace_back(j);
        if (foot) unit->foots.emplace_back(j);
        if (!unit->hipsBody) unit->hipsBody = body;
        return j;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(0.005);
    }

    zk::World world;
    ZarvikLevel* level = nullptr;
    ZarvikUnit* unit = nullptr;
};

TEST_F(GimmickWorld, AFloorBlockDropsOnceTheLastOfAFightersPartsHasLeftIt) {
    GameObject* b = world.CreateGameObject("Block");
    auto* body = b->AddComponent<zk::Rigidbody>();
    body->SetIsKinematic(true);
    b->AddComponent<zk::BoxCollider>();
    auto* block = b->AddComponent<Level_BrokenFloor_Block>();
    Steps(1);
    // Just off the block (the first part is the hips, for the 3 m rule).
    zk::Rigidbody* left = Part("FootL", {1.5f, 1, 0}, true)->rigidbody.get();
    zk::Rigidbody* right = Part("FootR", {1.8f, 1, 0}, true)->rigidbody.get();
    left->SetIsKinematic(true);
    right->SetIsKinematic(true);
    zk::Collision withLeft, withRight, withCrate;
    withLeft.rigidbody = left;
    withRight.rigidbody = right;
    GameObject* crate = world.CreateGameObject("Crate");
    withCrate.rigidbody = crate->AddComponent<zk::Rigidbody>();

    block->OnCollisionEnter(withLeft);
    block->OnCollisionEnter(withRight);
    block->OnCollisionExit(withLeft);  // one foot lifts, the other stands
    for (int f = 0; f < 60; ++f) world.Tick(1.0 / 60);
    EXPECT_FALSE(block->state.IsEqual("Fall"));
    EXPECT_TRUE(body->isKinematic());

    block->OnCollisionEnter(withCrate);  // counted, but never counted down
    block->OnCollisionExit(withCrate);
    block->OnCollisionExit(withRight);  // the fighter has left
    world.Tick(1.0 / 60);
    EXPECT_FALSE(block->state.IsEqual("Fall")) << "a flicker of contact does not drop it";
    const int away = static_cast<int>(Level_BrokenFloor_Block::kLeaveSeconds * 60);
    for (int f = 1; f < away - 1; ++f) world.Tick(1.0 / 60);
    EXPECT_FALSE(block->state.IsEqual("Fall")) << "a foot's swing in place does not drop it";
    for (int f = 0; f < 3; ++f) world.Tick(1.0 / 60);
    EXPECT_TRUE(block->state.IsEqual("Fall"));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(block->collisionCount, 1);  // the crate's

    // At rest with a contact counted: frozen away from the fighters only.
    unit->transform().SetPosition({0, 0, 0});
    body->SetVelocity({0, 0, 0});
    unit->hipsBody->SetPosition(body->position() + Vector3(0, 1, 0));
    world.Tick(1.0 / 60);
    EXPECT_FALSE(body->isKinematic()) << "a fighter's hips within 3 m";
    unit->hipsBody->SetPosition(body->position() + Vector3(0, 1, 10));
    body->SetVelocity({0, 0, 0});
    world.Tick(1.0 / 60);
    EXPECT_TRUE(body->isKinematic()) << "alone, it freezes where it lies";

    body->SetIsKinematic(false);
    block->collisionCount = 0;
    body->SetPosition({0, -6, 0});
    world.Tick(1.0 / 60);
    EXPECT_FALSE(b->GetComponent<zk::BoxCollider>()->enabled()) << "below -5";
    EXPECT_TRUE(b->activeSelf());
    body->SetPosition({0, -51, 0});
    world.Tick(1.0 / 60);
    EXPECT_FALSE(b->activeSelf()) << "below -50";
}

TEST_F(GimmickWorld, TheDrumTurnsTenToTwentyNineDegreesASecondEitherWay) {
    GameObject* c = world.CreateGameObject("Cylinder");
    auto* body = c->AddComponent<zk::Rigidbody>();
    body->SetIsKinematic(true);
    auto* drum = level->gameObject().AddComponent<Level_Cylinder>();
    drum->body = body;
    std::set<int> speeds;
    bool both = false, positive = false, negative = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        zk::Random::InitState(seed);
        drum->StartLevel();
        const float s = drum->rotSpeed;
        EXPECT_GE(std::abs(s), 10) << seed;
        EXPECT_LE(std::abs(s), 29) << seed;
        EXPECT_EQ(s, std::round(s));
        speeds.insert(int(s));
        (s > 0 ? positive : negative) = true;
    }
    both = positive && negative;
    EXPECT_TRUE(both);
    EXPECT_GT(speeds.size(), 15u);
    // One second of steps: the drum has turned rotSpeed degrees about z.
    drum->StartLevel();
    Steps(200);
    const Vector3 up = body->rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(std::atan2(-up.x, up.y) * 180 / 3.14159265f, drum->rotSpeed, 0.5f);
    EXPECT_NEAR(up.z, 0, 1e-4f);
}

TEST_F(GimmickWorld, APadThrowsALivingFightersFootAndHisDampingComesBackOnLanding) {
    auto* script = level->gameObject().AddComponent<Level_Jump>();
    script->StartLevel();
    GameObject* padGo = world.CreateGameObject("Pad", &level->transform());
    auto* pad = padGo->AddComponent<ZarvikJumpFloor>();
    GameObject* dir = world.CreateGameObject("Dir", &padGo->transform());
    dir->transform().SetLocalEulerAngles({-50, 0, 0});
    pad->dir = &dir->transform();
    pad->velocity = 8;
    RagdollJoint* hips = Part("Hips", {0, 1, 0}, false);
    RagdollJoint* foot = Part("Foot", {0, 0.1f, 0}, true);
    hips->rigidbody->SetDrag(1.5f);
    zk::Collision byHips, byFoot;
    byHips.rigidbody = hips->rigidbody.get();
    byFoot.rigidbody = foot->rigidbody.get();
    Steps(1);

    pad->OnCollisionEnter(byHips);
    EXPECT_NEAR(hips->rigidbody->velocity().y, 0, 0.1f) << "a hand or hips does not launch";
    unit->killed = true;
    pad->OnCollisionEnter(byFoot);
    EXPECT_NEAR(foot->rigidbody->velocity().y, 0, 0.1f) << "nor a dead fighter's foot";
    unit->killed = false;

    pad->OnCollisionEnter(byFoot);
    const Vector3 v = pad->LaunchVelocity();
    EXPECT_NEAR(v.magnitude(), 8, 1e-4f);
    EXPECT_NEAR(v.y, 8 * std::sin(50 * 3.14159265f / 180), 1e-3f);
    for (auto& j : unit->joints) EXPECT_EQ(j->rigidbody->velocity(), v);
    EXPECT_FLOAT_EQ(hips->rigidbody->drag(), ZarvikJumpFloor::kFlightDrag);
    EXPECT_EQ(script->flights(), 1);

    // Flight: the foot rises about v.y^2 / 2g (less a little to the damping).
    const float start = foot->rigidbody->position().y;
    float top = start;
    for (int i = 0; i < 400; ++i) {
        world.Tick(0.005);
        top = std::max(top, foot->rigidbody->position().y);
    }
    // With linear damping c the climb is about v^2/2g (1 - 2/3 c v/g).
    const float c = ZarvikJumpFloor::kFlightDrag;
    const float want = v.y * v.y / (2 * 9.81f) * (1 - 2.f / 3 * c * v.y / 9.81f);
    EXPECT_NEAR(top - start, want, 0.03f * want);
    EXPECT_FLOAT_EQ(hips->rigidbody->drag(), ZarvikJumpFloor::kFlightDrag) << "still flying";

    // Landing on a floor gives each part its own damping back.
    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetPosition(foot->rigidbody->position() - Vector3(0, 0.25f, 0));
    floor->AddComponent<zk::BoxCollider>()->SetSize({20, 0.1f, 20});
    Steps(4);
    EXPECT_EQ(script->flights(), 0);
    EXPECT_FLOAT_EQ(hips->rigidbody->drag(), 1.5f);
    EXPECT_FLOAT_EQ(foot->rigidbody->drag(), 0);
}

TEST_F(GimmickWorld, TheEggIsHollowAndItsShellsBreakOffOneByOne) {
    GameObject* settings = world.CreateGameObject("Settings");
    settings->SetActive(false);  // enabled with its list, as a level's is
    settings->AddComponent<LayerSettings>()->ignoreCollisions = {{10, 10}};
    settings->SetActive(true);
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikEgg");
    ASSERT_TRUE(prefab && prefab->root);
    // Placed as a level places it: made inside the inactive level, then woken.
    GameObject* holder = world.CreateGameObject("EggLevel");
    holder->SetActive(false);
    GameObject* eggGo = world.Instantiate(*prefab->root, &holder->transform());
    holder->SetActive(true);
    auto* egg = eggGo->GetComponent<Egg>();
    ASSERT_NE(egg, nullptr);
    ASSERT_GE(egg->eggShells.size(), 60u);
    Steps(1);
    for (auto& s : egg->eggShells) {
        ASSERT_TRUE(s && s->joint);
        EXPECT_FLOAT_EQ(s->joint->breakForce(), egg->breakForce);
    }
    // The shells hold under their own weight.
    Steps(400);
    EXPECT_EQ(egg->broken(), 0);
    // A hard blow breaks the shell struck and leaves its neighbours.
    EggShell* struck = egg->eggShells[20].get();
    struck->body->AddForce(Vector3(-60, 0, 0), zk::ForceMode::VelocityChange);
    Steps(10);
    EXPECT_TRUE(struck->breaked);
    EXPECT_LE(egg->broken(), 3);
    // Last: a query in the middle of the run disturbs the joints.
    // Room inside for a fighter: no shell's hull bulges 0.25 m in from the wall.
    for (float y : {0.6f, 1.2f, 1.8f})
        for (float r : {0.f, 0.45f}) {
            const Vector3 p(r, y, 0);
            EXPECT_TRUE(zk::Physics::OverlapSphere(p, 0.1f).empty()) << y << " " << r;
        }
    EXPECT_FALSE(zk::Physics::OverlapSphere({0.95f, 1.1f, 0}, 0.05f).empty()) << "the wall";
}

}  // namespace
}  // namespace zarvik
