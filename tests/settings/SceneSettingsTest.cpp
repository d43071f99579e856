// The scene settings components: what they write into the engine's globals,
// what they refuse, and that a level's values leave with the level even when
// the next level's settings arrive first.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/app/Registries.h"
#include "game/settings/CameraSettings.h"
#include "game/settings/LayerSettings.h"
#include "game/settings/PhysicsSettings.h"
#include "game/settings/RenderSettings.h"

namespace zarvik {
namespace {

using zk::Vector3;

// Puts the engine's global step, time scale, gravity, solver iterations and render settings at a
// known baseline before each test and collects the error messages logged meanwhile. Tests build a
// level with Level, fill in its fields, then activate it.
class SceneSettings : public ::testing::Test {
protected:
    SceneSettings() {
        previous_ = zk::Log::SetSink([this](zk::LogLevel level, std::string_view message) {
            if (level == zk::LogLevel::Error) errors.emplace_back(message);
        });
        zk::Time::SetFixedDeltaTime(0.005f);
        zk::Time::SetTimeScale(1);
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Physics::SetDefaultSolverIterations(8);
        zk::RenderSettings::Reset();
    }
    ~SceneSettings() override {
        // The world goes before the globals are reset. Left to member destruction it would go
        // after this body, and a settings component giving its values back could then overwrite
        // the baseline.
        world.reset();
        zk::Log::SetSink(std::move(previous_));
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::RenderSettings::Reset();
        Registries::camera = nullptr;
    }

    // A level root holding one settings component, built inactive (as the
    // app driver loads a level) so fields are set before it is enabled.
    template <class T>
    T* Level(const std::string& name) {
        // The object is made inactive before the component is added; otherwise the component would
        // be enabled with its default fields. The caller must activate it to have the values
        // applied.
        zk::GameObject* go = world->CreateGameObject(name);
        go->SetActive(false);
        return go->AddComponent<T>();
    }

    std::unique_ptr<zk::World> world = std::make_unique<zk::World>();
    std::vector<std::string> errors;

private:
    zk::Log::Sink previous_;
};

// Each setting is judged by itself: a refused value logs one error and keeps the previous value,
// while the good ones beside it still apply.
TEST_F(SceneSettings, PhysicsValuesAreAppliedOrRefusedKeepingTheLastGoodValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float count;
        Vector3 gravity;
        int iterations;
        float wantStep;
        Vector3 wantGravity;
        int wantIterations;
        size_t wantErrors;
    };
    // An accepted count becomes a step of 1/count, so 250 gives 0.004 s. In the not-a-number row
    // both count and gravity are refused, hence two errors. In the -400 row the count of 200 is
    // good (1/200 = 0.005), and the two errors come from gravity and the zero iterations.
    const Case cases[] = {
        {"all in range", 250, {0, -5, 0}, 12, 1 / 250.f, {0, -5, 0}, 12, 0},
        {"the old 50 Hz default", 50, {0, -9.81f, 0}, 8, 0.005f, {0, -9.81f, 0}, 8, 1},
        {"zero steps (an infinite step)", 0, {0, -9.81f, 0}, 8, 0.005f, {0, -9.81f, 0}, 8, 1},
        {"thousands of steps a frame", 1e6f, {0, -9.81f, 0}, 8, 0.005f, {0, -9.81f, 0}, 8, 1},
        {"not a number", nan, {0, nan, 0}, 8, 0.005f, {0, -9.81f, 0}, 8, 2},
        {"gravity past any planet", 200, {0, -400, 0}, 0, 0.005f, {0, -9.81f, 0}, 8, 2},
        {"weightless is allowed", 100, {0, 0, 0}, 1, 0.01f, {0, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        // Every row starts from the baseline again, so a kept value can be told from one written
        // by the row before.
        zk::Time::SetFixedDeltaTime(0.005f);
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Physics::SetDefaultSolverIterations(8);
        errors.clear();
        auto* s = Level<PhysicsSettings>(c.what);
        s->fixedUpdateCount = c.count;
        s->gravity = c.gravity;
        s->defaultSolverIterations = c.iterations;
        // Activation alone applies the values; no tick runs before the checks.
        s->gameObject().SetActive(true);
        EXPECT_FLOAT_EQ(zk::Time::fixedDeltaTime(), c.wantStep) << c.what;
        EXPECT_EQ(zk::Physics::gravity(), c.wantGravity) << c.what;
        EXPECT_EQ(zk::Physics::defaultSolverIterations(), c.wantIterations) << c.what;
        EXPECT_EQ(errors.size(), c.wantErrors) << c.what;
        for (const auto& e : errors)
            EXPECT_NE(e.find("[PhysicsSettings.Set]"), std::string::npos) << e;
        // A refused count leaves the step the slow-motion rule follows alone.
        zk::Time::SetTimeScale(0.5f);
        s->Update();
        // The row with count 200 has errors, but not about its count, so it is named here as
        // accepted. At half time scale an accepted 250 gives 0.004 * 0.5 = 0.002, while a refused
        // count leaves 0.005 unscaled.
        const bool countAccepted = c.wantErrors == 0 || c.count == 200;
        EXPECT_FLOAT_EQ(zk::Time::fixedDeltaTime(), countAccepted ? c.wantStep * 0.5f : 0.005f)
            << c.what;
        zk::Time::SetTimeScale(1);
        // Destroyed at once, so this level has given its values back before the next row sets the
        // baseline.
        world->DestroyImmediate(&s->gameObject());
    }
}

TEST_F(SceneSettings, TheStepFollowsTheTimeScaleOnlyWhileAdjustingIsOn) {
    auto* s = Level<PhysicsSettings>("Slow");
    s->fixedUpdateCount = 200;
    s->gameObject().SetActive(true);
    // The step scales with time: 1/200 = 0.005, times 0.2 is 0.001.
    zk::Time::SetTimeScale(0.2f);
    s->Update();
    EXPECT_FLOAT_EQ(zk::Time::fixedDeltaTime(), 0.001f);
    s->shouldAdjustFixedDeltaTime = false;
    // Set applies the count afresh, 1/200 = 0.005, and the Update after it must leave that alone
    // although the time scale is still 0.2.
    s->Set();
    s->Update();
    EXPECT_FLOAT_EQ(zk::Time::fixedDeltaTime(), 0.005f);
    // A stopped clock keeps the last step rather than a zero one.
    s->shouldAdjustFixedDeltaTime = true;
    // Scaling by zero would ask for a step of 0, so the 0.005 from before has to stay.
    zk::Time::SetTimeScale(0);
    s->Update();
    EXPECT_FLOAT_EQ(zk::Time::fixedDeltaTime(), 0.005f);
}

TEST_F(SceneSettings, ALevelsPhysicsLeaveWithItEvenWhenTheNextLevelArrivesFirst) {
    auto* jump = Level<PhysicsSettings>("JumpLevel");
    jump->gravity = {0, -4, 0};
    jump->gameObject().SetActive(true);
    EXPECT_EQ(zk::Physics::gravity(), Vector3(0, -4, 0));
    // The next level is enabled before the old one's deferred destruction.
    auto* next = Level<PhysicsSettings>("NextLevel");
    next->gravity = {0, -12, 0};
    next->gameObject().SetActive(true);
    world->Destroy(&jump->gameObject());
    // Destroy only marks the object; a tick of zero length carries the destruction out without
    // moving time. The leaving level must not put -9.81 back over the -12 already in force.
    world->Tick(0.0);
    EXPECT_EQ(zk::Physics::gravity(), Vector3(0, -12, 0));
    // The last level with settings gives back what was there before any.
    world->Destroy(&next->gameObject());
    // The second level was enabled while gravity was -4, yet -9.81 must return. What is restored
    // is therefore the value from before the first level, not the one this level found on arrival.
    world->Tick(0.0);
    EXPECT_EQ(zk::Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneSettings, RenderFogIsWrittenAndGivenBackWithTheLevel) {
    auto* s = Level<RenderSettings>("FoggyLake");
    s->fog = true;
    s->fogMode = zk::FogMode::Linear;
    s->fogColor = {0.6f, 0.7f, 0.8f, 1};
    s->fogStartDistance = 4;
    s->fogEndDistance = 30;
    s->ambientIntensity = 0.5f;
    s->gameObject().SetActive(true);
    EXPECT_TRUE(zk::RenderSettings::fog);
    EXPECT_EQ(zk::RenderSettings::fogMode, zk::FogMode::Linear);
    EXPECT_FLOAT_EQ(zk::RenderSettings::fogColor.b, 0.8f);
    EXPECT_FLOAT_EQ(zk::RenderSettings::fogStartDistance, 4);
    EXPECT_FLOAT_EQ(zk::RenderSettings::fogEndDistance, 30);
    EXPECT_FLOAT_EQ(zk::RenderSettings::ambientIntensity, 0.5f);
    // Deactivating is enough, without destroying: fog, end distance and ambient intensity return
    // to what they were before the level was enabled.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(zk::RenderSettings::fog);
    EXPECT_FLOAT_EQ(zk::RenderSettings::fogEndDistance, 300);
    EXPECT_FLOAT_EQ(zk::RenderSettings::ambientIntensity, 1);
}

TEST_F(SceneSettings, LayerPairsTurnOffBothWaysRepeatsAreHarmlessAndTheMatrixComesBack) {
    auto* empty = Level<LayerSettings>("Empty");
    empty->gameObject().SetActive(true);
    // An empty list must leave all 32 by 32 pairs colliding. This asserts rather than expects,
    // since the checks below mean nothing on a matrix that is already altered.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_FALSE(zk::Physics::GetIgnoreLayerCollision(a, b));
    world->DestroyImmediate(&empty->gameObject());

    auto* s = Level<LayerSettings>("Wave");
    // Holds a layer paired with itself, the same pair in both orders, a plain repeat, and layer
    // 40, which lies outside 0 to 31 and is refused with one error while the other pairs still
    // apply.
    s->ignoreCollisions = {{9, 9}, {9, 3}, {3, 9}, {9, 9}, {40, 2}};
    s->gameObject().SetActive(true);
    EXPECT_TRUE(zk::Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(zk::Physics::GetIgnoreLayerCollision(9, 3));
    EXPECT_TRUE(zk::Physics::GetIgnoreLayerCollision(3, 9));
    // Ignoring 9 with 3 must not spread to 9 with other layers, nor to 3 with itself.
    EXPECT_FALSE(zk::Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(zk::Physics::GetIgnoreLayerCollision(3, 3));
    ASSERT_EQ(errors.size(), 1u);  // layer 40
    EXPECT_NE(errors[0].find("[LayerSettings.Set]"), std::string::npos);
    // Repeats matter here: if the second {9, 9} were remembered as already ignored beforehand,
    // giving the matrix back would leave the pair off.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(zk::Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_FALSE(zk::Physics::GetIgnoreLayerCollision(3, 9));
}

TEST_F(SceneSettings, CameraSettingsWithoutACameraChangeNothing) {
    Registries::camera = nullptr;
    auto* s = Level<CameraSettings>("NoCamera");
    s->fov = 20;
    s->gameObject().SetActive(true);
    // With no camera to write to, Set reports false and logs no error, so a level may come before
    // its camera.
    EXPECT_FALSE(s->Set());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneSettings, CameraSettingsMoveTheMainCameraAndGiveTheLensBack) {
    zk::GameObject* camGo = world->CreateGameObject("Main Camera");
    // The camera is only tagged; the test doesn't put it into Registries::camera itself.
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<zk::Camera>();
    auto* s = Level<CameraSettings>("Lake");
    s->fov = 40;
    s->nearClip = 0.5f;
    s->farClip = 60;
    s->transform().SetPosition({1, 8, -6});
    s->gameObject().SetActive(true);
    world->Tick(0.0);  // Start
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 60);
    EXPECT_EQ(cam->transform().position(), Vector3(1, 8, -6));
    // The field of view and both clip distances return to the values the camera had before the
    // level. The position is not checked here.
    s->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 1000);
}

}  // namespace
}  // namespace zarvik
