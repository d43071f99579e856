// Walking: the gait moves the foot goals, the push moves the body, the feet
// land and each landing asks for one footstep.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"
#include "game/human/RagdollJoint.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikFootBody.h"
#include "game/human/ZarvikHuman.h"
#include "game/input/InputManager.h"
#include "game/ui/UiVirtualStick.h"
#include "game/ui/ZarvikUi.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

struct LandingCounter {
    int last = -1;
    int landings = 0;
    void Sample(const ZarvikFootBody& f) {
        if (last == 0 && f.touchCount > 0) ++landings;
        last = f.touchCount;
    }
};

TEST(HumanWalk, FiveSecondsOfStickMoveTheHipsAlongTheDirection) {
    for (const zk::Vector3 dir : {zk::Vector3{0, 0, 1}, zk::Vector3{1, 0, 0}}) {
        HumanWorld w;
        ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
        ASSERT_NE(h, nullptr);
        w.Run(0.5f);
        const zk::Vector3 start = h->hips->transform().position();
        LandingCounter left, right;
        int stepsAtStart = h->footstepCount();
        w.perStep = [&] {
            left.Sample(*h->leftFootBody());
            right.Sample(*h->rightFootBody());
        };
        w.Run(5.0f, [&] { h->Move(dir); });
        const zk::Vector3 moved = h->hips->transform().position() - start;
        EXPECT_GE(zk::Vector3::Dot(moved, dir), 3.0f) << "moved " << moved.x << "," << moved.z;
        EXPECT_TRUE(AllFinite(*h));
        EXPECT_GT(h->hips->transform().position().y, 0.7f * start.y);
        // Both feet step, and every landing asks for one footstep (two more
        // may be due from the landing at spawn).
        EXPECT_GE(left.landings, 4);
        EXPECT_GE(right.landings, 4);
        const int steps = h->footstepCount() - stepsAtStart;
        EXPECT_LE(steps, left.landings + right.landings + 2);
        EXPECT_GE(steps, (left.landings + right.landings) / 2);
    }
}

// The finger's stick, read by the player's human relative to the camera.
struct StickRig {
    InputManager* input = nullptr;
    UiVirtualStick* stick = nullptr;
    CameraManageer* cameras = nullptr;
    zk::Camera* camera = nullptr;
    ZarvikLevel* level = nullptr;
    InputManager* savedInput = Registries::input;
    CameraManageer* savedCamera = Registries::camera;
    ZarvikLevel* savedLevel = Registries::level;
    explicit StickRig(zk::World& world, float cameraYaw) {
        input = world.CreateGameObject("Input")->AddComponent<InputManager>();
        zk::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->transform().SetRotation(zk::Quaternion::Euler(30, cameraYaw, 0));
        camera = cam->AddComponent<zk::Camera>();
        cameras = world.CreateGameObject("Cameras")->AddComponent<CameraManageer>();
        cameras->mainCamera = camera;
        zk::GameObject* ui = world.CreateGameObject("Ui");
        stick = ui->AddComponent<UiVirtualStick>();
        stick->SetEnabled(false);  // the finger is simulated here
        level = world.CreateGameObject("Level")->AddComponent<ZarvikLevel>();
        level->ui = ui->AddComponent<ZarvikUi>();
        level->ui->stick = stick;
        level->useEye = false;
        Registries::input = input;
        Registries::camera = cameras;
        Registries::level = level;
    }
    ~StickRig() {
        Registries::input = savedInput;
        Registries::camera = savedCamera;
        Registries::level = savedLevel;
    }
};

TEST(HumanWalk, FiveSecondDragWalksAlongTheStickTurnedByTheCamera) {
    HumanWorld w;
    StickRig rig(w.world, 90);  // the camera looks along +x
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    w.Run(0.3f);
    const zk::Vector3 start = h->hips->transform().position();
    rig.input->down = true;
    rig.stick->xz = {0, 0, 1};  // straight up the screen
    w.Run(5.0f, [&] { h->UpdateEvent(); });
    const zk::Vector3 moved = h->hips->transform().position() - start;
    EXPECT_GE(moved.x, 3.0f) << moved.x << "," << moved.z;
    EXPECT_LT(std::fabs(moved.z), 0.5f * moved.x);
    EXPECT_NEAR(h->moveRoot->forward().x, 1.0f, 1e-3f);

    // Right on the stick is the camera's right: -z for a camera facing +x.
    rig.stick->xz = {1, 0, 0};
    h->UpdateEvent();
    EXPECT_NEAR(h->moveRoot->forward().z, -1.0f, 1e-3f);
    // A stick inside the dead zone stops him.
    rig.stick->xz = {0.01f, 0, 0};
    h->UpdateEvent();
    EXPECT_FALSE(h->moving);
}

TEST(HumanWalk, GaitPhaseRestartsOnlyAfterStop) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    h->Move({0, 0, 1});
    w.Run(0.1f);
    const float t = h->moveState().time();
    EXPECT_GT(t, 0.0f);
    h->Move({0, 0, 1});
    EXPECT_FLOAT_EQ(h->moveState().time(), t);
    h->Stop();
    h->Move({0, 0, 1});
    EXPECT_FLOAT_EQ(h->moveState().time(), 0.0f);
}

TEST(HumanWalk, StoppedHumanPlaysNoFootstep) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0.3f, 0});  // dropped: the feet land
    ASSERT_NE(h, nullptr);
    w.Run(2.0f);
    EXPECT_GT(h->leftFootBody()->touchCount, 0);
    EXPECT_EQ(h->footstepCount(), 0);
}

// An enemy told to walk 90 degrees off its spawn heading turns its hips
// there: its hip spring follows the heading, not the pose it spawned in.
TEST(HumanWalk, EnemyHipsTurnToAHeadingNinetyDegreesOffTheSpawnHeading) {
    for (const zk::Vector3 dir : {zk::Vector3{1, 0, 0}, zk::Vector3{-1, 0, 0}}) {
        HumanWorld w;
        ZarvikHuman* h = w.SpawnEnemy({0, 0, 0});  // facing +z
        ASSERT_NE(h, nullptr);
        w.Run(0.3f);
        auto flat = [](zk::Vector3 v) {
            v.y = 0;
            return v.normalized();
        };
        const zk::Vector3 spawnForward = flat(h->HipsForward());
        ASSERT_GT(zk::Vector3::Dot(spawnForward, {0, 0, 1}), 0.95f);
        w.Run(2.0f, [&] { h->Move(dir * 0.6f); });
        const float angle = zk::Vector3::Angle(flat(h->HipsForward()), dir);
        EXPECT_LE(angle, 15.0f) << "heading " << dir.x;
        EXPECT_TRUE(AllFinite(*h));
    }
}

}  // namespace
}  // namespace zarvik::test
