// Grid and hexagon cells, the grid filler, the tree pose copier, the palette,
// the clip loader and the physics framing camera.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/human/PidPos.h"
#include "game/tools/Colors.h"
#include "game/tools/CopyTransform.h"
#include "game/tools/DynamicAnimationLoader.h"
#include "game/tools/GridCord.h"
#include "game/tools/GridLayout.h"
#include "game/tools/HexCord.h"
#include "game/tools/PhysicsCamera.h"
#include "game/tools/ToolTypes.h"

namespace zarvik {
namespace {

using zk::GameObject;
using zk::Vector3;

// Base fixture. Googletest builds a new one for each test, so every test gets its own world and no
// objects carry over.
class SceneTools : public testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so registering the same types again within one process has to be
        // harmless.
        RegisterToolTypes();
        world.MakeActive();
    }
    zk::World world;
};

TEST(GridCord, CellNamesFollowTheFlags) {
    struct Case {
        bool x, y, z;
        const char* name;
    };
    // All eight flag combinations. The three numbers differ, so a swapped axis shows, and a
    // separator may stand only between two parts that are both shown.
    const Case cases[] = {{true, true, true, "3, -1, 7"}, {true, true, false, "3, -1"},
                          {true, false, true, "3, 7"},    {true, false, false, "3"},
                          {false, true, true, "-1, 7"},   {false, true, false, "-1"},
                          {false, false, true, "7"},      {false, false, false, ""}};
    for (const Case& c : cases) EXPECT_EQ(GridCord::CellName(3, -1, 7, c.x, c.y, c.z), c.name);
}

TEST_F(SceneTools, GridLayoutFillsCentredCellsAndRefusesHugeGrids) {
    GameObject* templ = world.CreateGameObject("Cell");
    auto* cord = templ->AddComponent<GridCord>();
    // The y flag stays off, so the cell at (-5, 0, 4) must be named "-5, 4".
    cord->setNameX = cord->setNameZ = true;
    cord->gridSize = {2, 1, 0.5f};
    auto* layout = world.CreateGameObject("Grid")->AddComponent<GridLayout>();
    layout->prefab = cord;
    layout->SetPos();
    // The default grid is 10 x 10. This is an ASSERT because the loop below reads exactly 100
    // children by index.
    ASSERT_EQ(layout->transform().childCount(), 100);
    int minX = 99, maxX = -99, minZ = 99, maxZ = -99;
    for (int i = 0; i < 100; ++i) {
        auto* cell = layout->transform().GetChild(i)->gameObject().GetComponent<GridCord>();
        minX = std::min(minX, cell->x);
        maxX = std::max(maxX, cell->x);
        minZ = std::min(minZ, cell->z);
        maxZ = std::max(maxZ, cell->z);
        EXPECT_EQ(cell->y, 0);
        EXPECT_EQ(cell->gameObject().name(),
                  std::to_string(cell->x) + ", " + std::to_string(cell->z));
        // Position is index times gridSize on each axis: cell (-5, 0, 4) stands at (-10, 0, 2).
        EXPECT_LT(
            Vector3::Distance(cell->transform().position(), {2.0f * cell->x, 0, 0.5f * cell->z}),
            1e-5f);
    }
    // With an even count the origin is itself a cell, so the range is lopsided: ten cells run from
    // -5 to 4.
    EXPECT_EQ(minX, -5);
    EXPECT_EQ(maxX, 4);
    EXPECT_EQ(minZ, -5);
    EXPECT_EQ(maxZ, 4);

    world.Tick(0.01);  // the old cells go at the end of the frame
    // A million squared is 10^12, which does not fit in 32 bits, so the cap cannot be checked with
    // a plain int product. The refused call must also clear the 100 cells already there.
    layout->xSize = 1000000;
    layout->zSize = 1000000;
    layout->SetPos();
    world.Tick(0.01);
    EXPECT_EQ(layout->transform().childCount(), 0) << "a grid past the cap is refused";
    // zSize is still 1000000, so the product is negative and lies below any positive cap. A
    // negative side therefore has to give an empty grid by its own rule.
    layout->xSize = -3;
    layout->SetPos();
    world.Tick(0.01);
    EXPECT_EQ(layout->transform().childCount(), 0);
}

TEST_F(SceneTools, HexCellsAndTheirNeighbours) {
    auto* a = world.CreateGameObject("A")->AddComponent<HexCord>();
    auto* b = world.CreateGameObject("B")->AddComponent<HexCord>();
    const Vector3 p = a->GetPos(2, 0, 1);
    // Two steps in x make one hexagon width, sqrt(3) / 2 = 0.866, and one step in z is a row of
    // 0.75. Neighbours in a row are thus 2 apart in x, and the next row is shifted by 1.
    EXPECT_LT(Vector3::Distance(p, {0.5f * 1.7320508f, 0, 0.75f}), 1e-6f);
    struct Case {
        int x, y, z;
        bool adjacent;
    };
    // Neighbours differ by 2 in x alone or by 1 in both x and z; both put the centres 0.866 apart.
    // The case with y = 5 shows that height is ignored.
    const Case cases[] = {{2, 0, 0, true},  {-2, 0, 0, true}, {1, 0, 1, true},  {-1, 5, -1, true},
                          {1, 0, 0, false}, {0, 0, 0, false}, {0, 0, 2, false}, {3, 0, 1, false}};
    // Called for its side effect: GetPos also stores the coordinates in the cell, and AdjacentXZ
    // compares the stored ones.
    a->GetPos(0, 0, 0);
    for (const Case& c : cases) {
        b->GetPos(c.x, c.y, c.z);
        EXPECT_EQ(a->AdjacentXZ(*b), c.adjacent) << c.x << ", " << c.y << ", " << c.z;
    }
    b->setNameZ = true;
    b->SetPos(4, 0, -3);
    EXPECT_EQ(b->gameObject().name(), "-3");
}

// The trees mismatch in both directions: the source has a third child the target lacks, and the
// target has a grandchild the source lacks. The names differ too, so only the index can pair them.
TEST_F(SceneTools, CopyRecursivePairsChildrenByIndexOnly) {
    GameObject* from = world.CreateGameObject("From");
    GameObject* to = world.CreateGameObject("To");
    for (int i = 0; i < 3; ++i) {
        GameObject* c = world.CreateGameObject("f" + std::to_string(i), &from->transform());
        c->transform().SetLocalPosition({float(i + 1), 0, 0});
    }
    GameObject* t0 = world.CreateGameObject("t0", &to->transform());
    GameObject* t1 = world.CreateGameObject("t1", &to->transform());
    GameObject* deep = world.CreateGameObject("deep", &t1->transform());
    deep->transform().SetLocalPosition({0, 9, 0});
    from->transform().SetPosition({0, 0, 5});
    // The root's scale and position reach the children: f1 at local x = 2 stands at x = 2 * 2 = 4,
    // z = 5, which is where t1 must end up.
    from->transform().SetLocalScale({2, 2, 2});
    auto* copy = to->AddComponent<CopyTransform>();
    copy->fromParent = &from->transform();
    copy->toParent = &to->transform();
    copy->Copy();
    EXPECT_LT(Vector3::Distance(t0->transform().position(), {2, 0, 5}), 1e-5f);
    EXPECT_LT(Vector3::Distance(t1->transform().position(), {4, 0, 5}), 1e-5f);
    EXPECT_EQ(to->transform().childCount(), 2) << "the third source child has no partner";
    EXPECT_EQ(deep->transform().localPosition().y, 9) << "no source child: left as it was";
    CopyTransform::CopyRecursive(nullptr, &to->transform());  // a missing side does nothing
}

TEST_F(SceneTools, PaletteIndexWrapsBothWays) {
    auto* palette = world.CreateGameObject("Palette")->AddComponent<Colors>();
    // With no colours there is no length to wrap by, and a remainder by zero is undefined, so the
    // empty palette needs its own answer.
    EXPECT_EQ(palette->GetColor(3).r, 1) << "empty: white";
    palette->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    struct Case {
        int index, expected;
    };
    // The remainder in C++ keeps the sign of the dividend: -4 % 3 is -1, and adding 3 gives 2. The
    // smallest int leaves -2, hence 1; it is included because negating it would overflow.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{-1, 2}, Case{-3, 0}, Case{-4, 2},
                   Case{std::numeric_limits<int32_t>::min(), 1}}) {
        const zk::Color got = palette->GetColor(c.index);
        const zk::Color want = palette->colors[size_t(c.expected)];
        EXPECT_EQ(got.r, want.r) << c.index;
        EXPECT_EQ(got.g, want.g) << c.index;
        EXPECT_EQ(got.b, want.b) << c.index;
    }
}

TEST_F(SceneTools, ClipLoaderPutsTheClipInTheDefaultSlot) {
    auto clip = std::make_shared<zk::AnimationClip>();
    clip->length = 1;
    zk::BoneTrack& t = clip->tracks.emplace_back();
    t.path = "Bone";
    // Both keys hold the same value, so the bone's height does not depend on the moment at which
    // the clip is sampled.
    t.position = {{0, {0, 2, 0}}, {1, {0, 2, 0}}};
    zk::Assets::Add<zk::AnimationClip>("Test/Jump", clip);
    auto controller = std::make_shared<zk::AnimatorController>();
    // The second state bears the clip's asset path as its name, so the one string given to Play
    // finds both the clip and the state. Its "Default" entry is the slot the loaded clip fills.
    controller->layers.push_back(
        {"Base", 1, "Idle", {{"Idle", "Missing", 1}, {"Test/Jump", "Default", 1}}});
    GameObject* figure = world.CreateGameObject("Figure");
    GameObject* bone = world.CreateGameObject("Bone", &figure->transform());
    auto* animator = figure->AddComponent<zk::Animator>();
    animator->SetController(controller);
    auto* loader = figure->AddComponent<DynamicAnimationLoader>();
    loader->animator = animator;
    // A clip that cannot be found must leave the current state playing.
    EXPECT_FALSE(loader->Play("Test/NoSuchClip"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    ASSERT_TRUE(loader->Play("Test/Jump", 5));
    animator->Step(0.05f);
    EXPECT_TRUE(animator->player().inTransition()) << "fading in over 0.1 s, whatever was asked";
    // 0.05 + 0.06 = 0.11 s, just past the 0.1 s fade; the 5 passed to Play would still be fading
    // here.
    animator->Step(0.06f);
    EXPECT_EQ(animator->currentStateName(), "Test/Jump");
    EXPECT_FALSE(animator->player().inTransition());
    EXPECT_NEAR(bone->transform().localPosition().y, 2, 1e-5f);
    // The asset store is static and outlives the fixture's world, so it is emptied by hand.
    zk::Assets::Clear();
}

// Builds a rig steered by physics and a separate camera that follows it. A test first adds targets
// or places the rig, then calls Start().
class PhysicsCameraTest : public SceneTools {
protected:
    void SetUp() override {
        SceneTools::SetUp();
        // Gravity and the fixed step are global settings, so they are set here rather than
        // inherited from whichever test ran before.
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        camera = world.CreateGameObject("Camera")->AddComponent<zk::Camera>();
        camera->fieldOfView = 60;
        rig = world.CreateGameObject("Rig");
        // Kept inactive while the parts are wired together, so that nothing on the rig runs before
        // its references are set.
        rig->SetActive(false);
        body = rig->AddComponent<zk::Rigidbody>();
        // With gravity off only the steering moves the rig, which lets the test without targets
        // demand that it hold still.
        body->SetUseGravity(false);
        auto* pid = rig->AddComponent<PidPos>();
        pid->settings = {40, 0, 12};
        physicsCamera = rig->AddComponent<PhysicsCamera>();
        physicsCamera->rigidbody = body;
        physicsCamera->pidPos = pid;
    }
    void Start() {
        rig->SetActive(true);
        physicsCamera->SetCamera(camera);
    }
    zk::Camera* camera = nullptr;
    GameObject* rig = nullptr;
    zk::Rigidbody* body = nullptr;
    PhysicsCamera* physicsCamera = nullptr;
};

TEST_F(PhysicsCameraTest, OneSphereAheadIsFramedOnTheAxisAtTheTighterDistance) {
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform().SetPosition({0, 0, 10});
    physicsCamera->targets.emplace_back(&ball->transform(), 1.0f);
    physicsCamera->targets.emplace_back(nullptr, 5.0f);  // skipped
    Start();
    // Called directly so that the goal can be read before any tick has moved the rig.
    physicsCamera->UpdateGoalV1();
    // Half of the 60 degree field of view, so k is about 0.577; the horizontal slope is that times
    // the aspect ratio.
    const float k = std::tan(30 * zk::Mathf::Deg2Rad);
    const float kx = k * camera->aspect();
    // The sphere's +-1 points on x and y, and its near point at z = 9: the
    // rig must stand back until each axis's slope reaches them.
    const float back = std::fmin(-1 / k, -1 / kx);
    const Vector3 goal = physicsCamera->goalPosition();
    EXPECT_NEAR(goal.x, 0, 1e-4f);
    EXPECT_NEAR(goal.y, 0, 1e-4f);
    EXPECT_NEAR(goal.z, 10 + back, 1e-3f);
    // 800 ticks of 0.005 s give the steering 4 s to arrive. The ball does not move, so the goal
    // read earlier still holds.
    for (int i = 0; i < 800; ++i) world.Tick(0.005);
    EXPECT_LT(Vector3::Distance(rig->transform().position(), goal), 0.05f) << "steered there";
    EXPECT_LT(Vector3::Distance(camera->transform().position(), rig->transform().position()),
              1e-5f);
}

TEST_F(PhysicsCameraTest, WithoutTargetsTheRigHoldsStill) {
    // Placed before Start(), away from the origin, so a goal that fell back to zero would be
    // noticed.
    rig->transform().SetPosition({1, 2, 3});
    Start();
    for (int i = 0; i < 200; ++i) world.Tick(0.005);
    const Vector3 p = rig->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(Vector3::Distance(p, {1, 2, 3}), 1e-4f);
    // With nothing to frame, the goal is the rig's own position, so there is no error to steer
    // out.
    EXPECT_LT(Vector3::Distance(physicsCamera->goalPosition(), {1, 2, 3}), 1e-4f);
}

}  // namespace
}  // namespace zarvik
