// The effect player's timing: each track's start, middle and end values at
// given times, the player's delay, trigger moments (chained or from the
// start), looping, lists by name, and the shake's rhythm.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/effects/EffectAction.h"
#include "game/effects/EffectActions.h"
#include "game/effects/EffectActive.h"
#include "game/effects/EffectColor.h"
#include "game/effects/EffectMove.h"
#include "game/effects/EffectParticle.h"
#include "game/effects/EffectPlayer.h"
#include "game/effects/EffectPlayerList.h"
#include "game/effects/EffectScale.h"
#include "game/effects/EffectShakePosition.h"
#include "game/effects/EffectTrigger.h"

namespace zarvik {
namespace {

using zk::GameObject;
using zk::Vector3;

// Frames of 1/16 s, exact in binary: every moment below lands on a frame
// boundary without rounding.
constexpr double kDt = 0.0625;

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeActive();
        fx = world.CreateGameObject("Fx");
        fx->SetActive(false);
        player = fx->AddComponent<EffectPlayer>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    /// Starts the player inside a frame, as a game object would.
    void PlayInFrame() {
        world.Tick(kDt);  // sets this frame's delta time
        player->Play();
    }
    zk::World world;
    GameObject* fx = nullptr;
    EffectPlayer* player = nullptr;
};

TEST_F(EffectTest, MoveTrackTimingTable) {
    auto* move = fx->AddComponent<EffectMove>();
    move->target = &fx->transform();
    move->values = {{0.125f, 0.5f, {4, 0, 0}, EaseType::Linear, false},
                    {0.0f, 0.5f, {4, 2, 0}, EaseType::Linear, false}};
    fx->SetActive(true);
    PlayInFrame();  // t = 1/16 after the step inside Play
    struct Row {
        int frames;  // more frames after the previous row
        float t;     // the track's clock then
        Vector3 expected;
        bool playing;
    } rows[] = {
        {0, 0.0625f, {0, 0, 0}, true},  // inside the first delay: the base value
        {2, 0.1875f, {0.5f, 0, 0}, true},
        {4, 0.4375f, {2.5f, 0, 0}, true},
        {3, 0.625f, {4, 0, 0}, true},  // end of the first segment
        {2, 0.75f, {4, 0.5f, 0}, true},
        {6, 1.125f, {4, 2, 0}, true},    // the last moment still runs
        {1, 1.1875f, {4, 2, 0}, false},  // after it: resting on the last value
    };
    for (const Row& r : rows) {
        Frames(r.frames);
        Vector3 p = fx->transform().localPosition();
        EXPECT_NEAR(p.x, r.expected.x, 1e-4f) << "t=" << r.t;
        EXPECT_NEAR(p.y, r.expected.y, 1e-4f) << "t=" << r.t;
        EXPECT_NEAR(move->time, r.t, 1e-6f);
        EXPECT_EQ(player->playing(), r.playing) << "t=" << r.t;
    }
}

TEST_F(EffectTest, DelayShowsTheBaseValueAndHoldsMomentZero) {
    player->delay = 0.5f;
    auto* scale = fx->AddComponent<EffectScale>();
    scale->target = &fx->transform();
    scale->values = {{0, 1, {3, 3, 3}, EaseType::Linear}};
    auto* action = fx->AddComponent<EffectAction>();
    int fired = 0;
    EffectActions::Register("Test.Count", [&](GameObject&) { ++fired; });
    action->values = {{0, {"Test.Count"}}};
    fx->SetActive(true);
    PlayInFrame();  // t = -0.4375
    Frames(6);      // t = -0.0625
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(fx->transform().localScale().x, 1, 1e-5f);
    Frames(1);  // t = 0: the moment 0 fires, the scale starts
    EXPECT_EQ(fired, 1);
    Frames(8);
    EXPECT_NEAR(fx->transform().localScale().x, 3 - 2 * 0.5f, 1e-4f);  // t = 0.5
    EXPECT_EQ(fired, 1);
}

TEST_F(EffectTest, ChainedMomentsInThePlayer) {
    std::vector<double> actionTimes, activeTimes;
    EffectActions::Register("Test.Stamp",
                            [&](GameObject&) { actionTimes.push_back(world.clock().time); });
    auto* action = fx->AddComponent<EffectAction>();
    action->values = {{0.25f, {"Test.Stamp"}}, {0.3125f, {"Test.Stamp"}}};
    GameObject* shown = world.CreateGameObject("Shown");
    auto* active = fx->AddComponent<EffectActive>();
    active->target = &shown->transform();
    active->initAction = EffectActive::InitAction::SetInactive;
    active->values = {{0.125f, true}, {0.1875f, false}};
    fx->SetActive(true);
    world.Tick(kDt);
    const double start = world.clock().time - kDt;
    player->Play();
    EXPECT_FALSE(shown->activeSelf());  // the start state
    bool was = false;
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        if (shown->activeSelf() != was) activeTimes.push_back(world.clock().time - start);
        was = shown->activeSelf();
    }
    ASSERT_EQ(actionTimes.size(), 2u);
    EXPECT_NEAR(actionTimes[0] - start, 0.25, 1e-9);
    EXPECT_NEAR(actionTimes[1] - start, 0.5625, 1e-9);
    EXPECT_EQ(activeTimes, (std::vector<double>{0.125, 0.3125}));
}

TEST(TriggerClock, MomentsChainOrCountFromTheStart) {
    // Delays 0.2 and 0.3: chained they fire at 0.2 and 0.5 (actions,
    // activation), from the start at 0.2 and 0.3 (sounds, particles).
    const float delays[] = {0.2f, 0.3f};
    struct Case {
        TriggerTiming timing;
        std::vector<int> firedAtStep;  // steps of 0.1 s
    } cases[] = {{TriggerTiming::Chained, {2, 5}}, {TriggerTiming::FromStart, {2, 3}}};
    for (const Case& c : cases) {
        TriggerClock clock;
        std::vector<int> fired;
        for (int step = 1; step <= 7; ++step)
            clock.Step(
                float(step) * 0.1f + 1e-6f, 2, c.timing, [&](int i) { return delays[i]; },
                [](int) { return 0.0f; }, [&](int) { fired.push_back(step); });
        EXPECT_EQ(fired, c.firedAtStep);
    }
    // A moment at or before the first step fires in that step; a track with
    // no values runs while its clock is at most 0.
    TriggerClock first;
    int n = 0;
    first.Step(
        -0.5f, 1, TriggerTiming::Chained, [](int) { return -1.0f; }, [](int) { return 0.0f; },
        [&](int) { ++n; });
    EXPECT_EQ(n, 1);
    TriggerClock empty;
    auto none = [](int) { return 0.0f; };
    EXPECT_TRUE(empty.Step(0, 0, TriggerTiming::Chained, none, none, [](int) {}));
    EXPECT_FALSE(empty.Step(0.01f, 0, TriggerTiming::Chained, none, none, [](int) {}));
}

TEST_F(EffectTest, PlayOnEnableRunsTheTracksBesideThePlayer) {
    // The player comes first on the object, so its enable call runs before its
    // tracks' own: they still play (a pooled effect starts itself this way).
    player->playOnEnable = true;
    int fired = 0;
    EffectActions::Register("Test.OnEnable", [&](GameObject&) { ++fired; });
    auto* action = fx->AddComponent<EffectAction>();
    action->values = {{0.25f, {"Test.OnEnable"}}};
    world.Tick(kDt);
    fx->SetActive(true);
    EXPECT_TRUE(player->playing());
    Frames(4);
    EXPECT_EQ(fired, 1);
}

TEST_F(EffectTest, OutBackOvershootsAndSettles) {
    auto* move = fx->AddComponent<EffectMove>();
    move->target = &fx->transform();
    move->values = {{0, 1, {1, 0, 0}, EaseType::OutBack, false}};
    fx->SetActive(true);
    PlayInFrame();
    float peak = 0;
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        peak = std::max(peak, fx->transform().localPosition().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(fx->transform().localPosition().x, 1, 1e-5f);
}

TEST_F(EffectTest, ColourAlphaOnlyKeepsEachMaterialsColour) {
    auto* r = fx->AddComponent<zk::MeshRenderer>();
    auto red = std::make_shared<zk::Material>(zk::Shader::Find("Lit"));
    red->SetColor({1, 0, 0, 1});
    auto blue = std::make_shared<zk::Material>(zk::Shader::Find("Lit"));
    blue->SetColor({0, 0, 1, 1});
    r->SetSharedMaterials({red, blue});
    auto* color = fx->AddComponent<EffectColor>();
    color->target = r;
    color->materialIndex = -1;
    color->colorMode = EffectColor::ColorMode::MainColorA;
    color->values = {{0, 0.5f, {0.3f, 0.3f, 0.3f, 0}, EaseType::Linear}};
    fx->SetActive(true);
    PlayInFrame();
    Frames(3);  // t = 0.25: half way
    auto mats = r->sharedMaterials();
    EXPECT_NEAR(mats[0]->color().a, 0.5f, 1e-4f);
    EXPECT_EQ(mats[0]->color().r, 1);
    EXPECT_EQ(mats[1]->color().b, 1);
    Frames(10);
    EXPECT_NEAR(r->sharedMaterials()[1]->color().a, 0, 1e-5f);
    EXPECT_EQ(r->sharedMaterials()[1]->color().r, 0);
}

TEST_F(EffectTest, LoopRestartsTheFrameAfterTheTracksFinish) {
    player->loop = true;
    int fired = 0;
    EffectActions::Register("Test.Loop", [&](GameObject&) { ++fired; });
    auto* action = fx->AddComponent<EffectAction>();
    action->values = {{0, {"Test.Loop"}}, {1.0f, {}}};  // lasts 1 s
    fx->SetActive(true);
    PlayInFrame();
    EXPECT_EQ(fired, 1);  // a delay of 0 fires inside Play
    Frames(15);           // t = 1.0: still running (t <= length)
    EXPECT_EQ(fired, 1);
    Frames(1);  // t = 1.0625: every track finished this frame
    EXPECT_EQ(fired, 1);
    Frames(1);  // the frame after: started over, moment 0 fired again
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(action->time, 0.0625f, 1e-6f);
    player->Stop();
    Frames(40);
    EXPECT_EQ(fired, 2);
}

TEST_F(EffectTest, ListPlaysEveryPlayerOfThatName) {
    GameObject* list = world.CreateGameObject("List");
    list->SetActive(false);
    std::vector<GameObject*> kids;
    for (const char* name : {"Burst", "Burst", "Other"}) {
        GameObject* k = world.CreateGameObject(name, &list->transform());
        auto* scale = k->AddComponent<EffectScale>();
        scale->target = &k->transform();
        scale->values = {{0, 0.1f, {2, 2, 2}, EaseType::Linear}};
        kids.push_back(k);
    }
    auto* players = list->AddComponent<EffectPlayerList>();
    list->SetActive(true);
    ASSERT_EQ(players->players.size(), 3u);
    world.Tick(kDt);
    players->Play("Burst");
    players->Play("Nothing");
    Frames(4);
    EXPECT_NEAR(kids[0]->transform().localScale().x, 2, 1e-5f);
    EXPECT_NEAR(kids[1]->transform().localScale().x, 2, 1e-5f);
    EXPECT_NEAR(kids[2]->transform().localScale().x, 1, 1e-5f);
}

TEST_F(EffectTest, ShakePicksNewOffsetsAtItsFrequency) {
    auto* shake = fx->AddComponent<EffectShakePosition>();
    shake->target = &fx->transform();
    shake->values = {{0, 1, {10, 10, 10}, {0.2f, 0.3f, 0.4f}}};
    fx->SetActive(true);
    PlayInFrame();
    // Offsets are -posScale or 0 on each axis; a pick lasts 0.1 s, two frames.
    int changes = 0;
    Vector3 last = fx->transform().localPosition();
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        Vector3 p = fx->transform().localPosition();
        EXPECT_TRUE(p.x == 0 || std::fabs(p.x + 0.2f) < 1e-6f);
        EXPECT_TRUE(p.z == 0 || std::fabs(p.z + 0.4f) < 1e-6f);
        if (i % 2 == 0) {
            EXPECT_EQ(p, last) << i;  // held for the second frame of a pick
        }
        if (!(p == last)) ++changes;
        last = p;
    }
    EXPECT_GT(changes, 0);
    Frames(8);
    EXPECT_EQ(fx->transform().localPosition(), Vector3::zero());  // back at rest
}

}  // namespace
}  // namespace zarvik
