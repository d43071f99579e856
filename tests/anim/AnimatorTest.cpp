/*
 * Tests animation from the bottom up: sampling one bone track, wrapping a clip's time, the player
 * that keeps state clocks and fade weights, and the Animator that writes the blended pose to
 * transforms. The clips move one bone along an axis, so its position reveals which clip played, at
 * what time and with what weight. Player tests pass their clips in directly, whereas Animator
 * tests name clips that must first be in the global asset store or under a search root.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

// A clip that moves "Arm" from x = from to x = to and turns it 0 -> 90 deg
// about y over `length` seconds.
std::shared_ptr<AnimationClip> Slide(float from, float to, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    BoneTrack& t = clip->tracks.emplace_back();
    // The path must match the name of the fixture's child object, or the Animator would have
    // nothing to pose. No scale keys are added, which the track test uses as its unanimated
    // channel.
    t.path = "Arm";
    t.position = {{0, {from, 0, 0}}, {length, {to, 0, 0}}};
    t.rotation = {{0, Quaternion::identity()}, {length, Quaternion::Euler(0, 90, 0)}};
    return clip;
}

// Builds a single layer that starts in "A" at speed 1. The clip arguments are only names: the
// Animator looks them up as assets, while the player tests supply clips separately and can use any
// label.
std::shared_ptr<AnimatorController> TwoStates(const char* clipA, const char* clipB, float speedB) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer& base = c->layers.emplace_back();
    base.name = "Base";
    base.defaultState = "A";
    base.states = {{"A", clipA, 1}, {"B", clipB, speedB}};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimModule();
        // The asset store is global, so clips left by an earlier test must go before these are
        // added.
        Assets::Clear();
        Assets::Add<AnimationClip>("Test/Rest", Slide(0, 0, 1, true));
        Assets::Add<AnimationClip>("Test/Slide", Slide(0, 2, 1, false));
        // Both keys hold x = 10, so this clip contributes the same position at any time and a
        // blended x depends only on weights and the other clip.
        Assets::Add<AnimationClip>("Test/Far", Slide(10, 10, 1, true));
        root = world.CreateGameObject("Figure");
        arm = &world.CreateGameObject("Arm", &root->transform())->transform();
        animator = root->AddComponent<Animator>();
    }
    void TearDown() override { Assets::Clear(); }

    World world;
    GameObject* root = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
};

TEST(BoneTrack, SamplesAtAndBetweenKeys) {
    const auto clip = Slide(1, 3, 2, false);
    const BoneTrack& t = clip->tracks[0];
    struct Case {
        float time, x, yawDeg;
    };
    for (Case c : std::vector<Case>{{-1, 1, 0},  // before the first key: held
                                    {0, 1, 0},   // on a key
                                    {0.5f, 1.5f, 22.5f},
                                    {1, 2, 45},     // half way
                                    {2, 3, 90},     // last key
                                    {5, 3, 90}}) {  // after the last key: held
        Vector3 p;
        Quaternion q;
        ASSERT_TRUE(t.SamplePosition(c.time, p));
        ASSERT_TRUE(t.SampleRotation(c.time, q));
        EXPECT_NEAR(p.x, c.x, 1e-5f) << "t = " << c.time;
        // Rotations are compared by the angle between them, since a quaternion and its negation
        // are the same rotation and components could differ in sign.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, c.yawDeg, 0)), 0, 0.05f)
            << "t = " << c.time;
    }
    Vector3 unused;
    EXPECT_FALSE(t.SampleScale(0.5f, unused)) << "a channel without keys is not animated";
}

TEST(AnimationClip, WrapsLoopsAndHoldsOnceClips) {
    AnimationClip clip = *Slide(0, 1, 0.8f, true);
    // Looping adds or removes whole lengths: 1.0 - 0.8 = 0.2 and -0.2 + 0.8 = 0.6. Without
    // looping, times past the end are held at 0.8.
    EXPECT_NEAR(clip.WrapTime(1.0f), 0.2f, 1e-5f);
    EXPECT_NEAR(clip.WrapTime(-0.2f), 0.6f, 1e-5f);
    clip.loop = false;
    EXPECT_FLOAT_EQ(clip.WrapTime(1.0f), 0.8f);
    clip.length = 0;
    EXPECT_FLOAT_EQ(clip.duration(), 0.8f) << "length 0 takes the last key";
    EXPECT_FLOAT_EQ(AnimationClip{}.WrapTime(3), 0) << "an empty clip stays at 0";
}

TEST(AnimatorPlayer, CrossFadeWeightsRiseLinearlyOverItsDuration) {
    AnimatorPlayer player;
    auto clip = Slide(0, 1, 1, true);
    player.Setup(TwoStates("a", "b", 1), {{clip, clip}});
    ASSERT_TRUE(player.CrossFadeInFixedTime("B", 0.4f));
    std::vector<AnimatorPlayer::Contribution> parts;
    // Each 0.1 s step is a quarter of the 0.4 s fade. The outgoing state comes first in the list
    // and the incoming one second, and their weights sum to 1 throughout.
    for (float expected : {0.25f, 0.5f, 0.75f}) {
        player.Update(0.1f);
        EXPECT_TRUE(player.inTransition());
        EXPECT_NEAR(player.currentWeight(), expected, 1e-5f);
        player.Contributions(0, parts);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_NEAR(parts[0].weight + parts[1].weight, 1, 1e-6f);
        EXPECT_NEAR(parts[1].weight, expected, 1e-5f);
    }
    // The fourth step completes the fade, after which the old state no longer contributes.
    player.Update(0.1f);
    EXPECT_FALSE(player.inTransition());
    EXPECT_EQ(player.currentStateName(), "B");
    player.Contributions(0, parts);
    EXPECT_EQ(parts.size(), 1u);
    // A refused fade must leave the running state as it was.
    EXPECT_FALSE(player.CrossFadeInFixedTime("Nope", 0.1f)) << "unknown state";
    EXPECT_EQ(player.currentStateName(), "B");
}

TEST(AnimatorPlayer, SpeedsMultiplyAndClocksLoop) {
    AnimatorPlayer player;
    auto clip = Slide(0, 1, 2, true);
    player.Setup(TwoStates("a", "b", 3), {{clip, clip}});
    player.speed = 0.5f;
    ASSERT_TRUE(player.Play("B", 0, 0.25f));
    EXPECT_NEAR(player.normalizedTime(), 0.25f, 1e-6f);
    player.Update(2.0f);  // 2 s x 0.5 x 3 = 3 s of clip = 1.5 lengths
    // Normalized time counts whole loops and is not wrapped: 0.25 + 1.5 = 1.75. Only the
    // contribution's clip time wraps, from 3.5 s to 1.5 s.
    EXPECT_NEAR(player.normalizedTime(), 1.75f, 1e-5f);
    std::vector<AnimatorPlayer::Contribution> parts;
    player.Contributions(0, parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(parts[0].time, 1.5f, 1e-5f) << "3.5 s into a looping 2 s clip";
    player.speed = 0;
    player.Update(10);
    EXPECT_NEAR(player.normalizedTime(), 1.75f, 1e-5f) << "speed 0 pauses";
}

TEST_F(AnimatorTest, PosesTransformsAndBlendsDuringCrossFade) {
    animator->SetController(TwoStates("Test/Slide", "Test/Far", 1));
    animator->Step(0.5f);
    EXPECT_NEAR(arm->localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(0, 45, 0)), 0, 0.05f);
    animator->Step(5);  // a once clip holds its end
    EXPECT_NEAR(arm->localPosition().x, 2, 1e-5f);
    ASSERT_TRUE(animator->CrossFadeInFixedTime("B", 1));
    animator->Step(0.25f);
    // The once clip keeps holding x = 2 while it fades out, and a quarter of the fade has passed,
    // so x is 4.
    EXPECT_NEAR(arm->localPosition().x, 2 + (10 - 2) * 0.25f, 1e-4f);
    animator->Step(1);
    EXPECT_NEAR(arm->localPosition().x, 10, 1e-5f);
    EXPECT_EQ(animator->currentStateName(), "B");
}

// "Default" matches no registered asset, so state B starts as an empty slot that an override fills
// later.
TEST_F(AnimatorTest, OverrideReplacesTheClipOfItsSlotAndKeepsTheClock) {
    auto controller = TwoStates("Test/Rest", "Default", 1);
    animator->SetController(controller);
    ASSERT_TRUE(animator->Play("B"));
    animator->Step(0.5f);
    EXPECT_EQ(animator->ResolveClip("Default"), nullptr);
    EXPECT_NEAR(arm->localPosition().x, 0, 1e-6f) << "an empty slot poses nothing";

    auto overrides = std::make_shared<AnimatorOverrideController>(animator->currentOverrides());
    overrides->Set("Default", "Test/Slide");
    animator->SetOverrideController(overrides);
    EXPECT_EQ(animator->currentStateName(), "B");
    // The clock ran on through the empty 0.5 s and was not reset by the new overrides: 0.75 s into
    // a slide from 0 to 2 gives 1.5. A restarted clock would give 0.5.
    animator->Step(0.25f);
    EXPECT_NEAR(arm->localPosition().x, 1.5f, 1e-5f) << "the slot now plays its replacement";

    animator->Play("A");
    animator->Step(0.1f);
    // Had the override leaked into this slot, 0.1 s of the slide would put the arm at 0.2.
    EXPECT_NEAR(arm->localPosition().x, 0, 1e-6f) << "other slots keep their clips";
}

TEST_F(AnimatorTest, LoadsControllerOverridesAndClipsFromJsonAssets) {
    test::TempDir dir("zk_anim");
    ASSERT_FALSE(dir.path().empty());
    auto write = [&](const char* name, const char* text) {
        // The names contain a folder, which must exist before the file can be opened. The stream
        // is a temporary, so it is flushed and closed at the end of its statement, before anything
        // is loaded.
        std::filesystem::create_directories((dir.path() / name).parent_path());
        std::ofstream(dir.path() / name) << text;
    };
    write("Anim/Up.json", R"({"length": 1, "loop": true, "tracks": [{"path": "Arm",
        "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]}]})");
    write("Anim/Controller.json", R"({"layers": [{"name": "Base", "defaultState": "Lift",
        "states": [{"name": "Lift", "clip": "Default", "speed": 1}]}]})");
    write(
        "Anim/Override.json",
        R"({"controller": "Anim/Controller", "clips": [{"original": "Default", "replacement": "Anim/Up"}]})");
    Assets::AddSearchRoot(dir.path());
    // Assets are named by their path under the search root without the extension. The override
    // file names its controller, whose "Default" slot is then filled by Anim/Up, so this one load
    // brings in the whole chain.
    animator->SetOverrideController(Assets::Load<AnimatorOverrideController>("Anim/Override"));
    animator->Step(1.25f);
    // The search root is global, so it is dropped before the temporary directory goes out of
    // scope.
    Assets::ClearSearchRoots();
    EXPECT_EQ(animator->currentStateName(), "Lift");
    EXPECT_NEAR(arm->localPosition().y, 1, 1e-5f) << "wrapped to 0.25 s";
}

// The upper layer names no default state, yet its only state is expected to play. The base rests
// at 0 and the layer holds 10, so half weight gives 0 + (10 - 0) x 0.5 = 5.
TEST_F(AnimatorTest, LaterLayerBlendsOverTheBaseByItsWeight) {
    auto c = TwoStates("Test/Rest", "Test/Rest", 1);
    AnimatorLayer& top = c->layers.emplace_back();
    top.name = "Top";
    top.weight = 0.5f;
    top.states = {{"Far", "Test/Far", 1}};
    animator->SetController(c);
    animator->Step(0.1f);
    EXPECT_NEAR(arm->localPosition().x, 5, 1e-5f);
}

}  // namespace
}  // namespace zk
