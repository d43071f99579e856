// Sound effects by name: once per frame however many requests (also across the
// physics steps of one frame), random prefix variants among the first 16, the
// 10 effect channels, volume and pitch reaching the mix, the user's switch, and
// the music cross-fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "tests/audio/SignalMeasure.h"
#include "tests/audio/game/AudioFixture.h"

namespace zarvik {

// Outside the anonymous namespace: component types need linkage.
/// Requests an effect from every physics step, as contact callbacks do.
class StepRequester : public zk::Component {
    ZK_COMPONENT(StepRequester, zk::Component)
public:
    // Must be set before the first tick, because FixedUpdate calls through it.
    ZarvikSoundManager* sound = nullptr;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        sound->PlaySe("cut_body");
    }
};
ZK_COMPONENT_IMPL(StepRequester)

namespace {

using test::Tone;

class SoundTest : public test::AudioWorld {
protected:
    // The order of adding matters: the cut_body variants take clips[0] to clips[2] and walk_1
    // takes clips[3], which a later test relies on. The fixed seed makes the random draws repeat
    // from run to run.
    void SetUp() override {
        AudioWorld::SetUp();
        for (int v = 1; v <= 3; ++v) AddClip(Tone("cut_body_" + std::to_string(v), 0.05f));
        AddClip(Tone("walk_1", 0.05f));
        sound->Initialize();
        zk::Random::InitState(7);
    }
};

TEST_F(SoundTest, InitializeMakesTwoMusicAndTenEffectChannels) {
    std::vector<zk::AudioSource*> sources;
    boot->GetComponents(sources);
    // Two music sources and ten effect sources, all on the boot object.
    EXPECT_EQ(sources.size(), 12u);
    EXPECT_EQ(channels->seSources.size(), 10u);
    EXPECT_NE(channels->bgmSource(0), channels->bgmSource(1));
}

TEST_F(SoundTest, ANamePlaysOncePerFrame) {
    sound->PlaySe("cut_body");
    sound->PlaySe("cut_body");
    sound->PlaySe("walk", 0.3f, 1.0f);
    // Three requests but two names: the second cut_body is swallowed, and walk has a mark of its
    // own.
    EXPECT_EQ(device->played().size(), 2u);
    Frame();
    sound->PlaySe("cut_body");
    EXPECT_EQ(device->played().size(), 3u);
}

TEST_F(SoundTest, PhysicsStepsOfOneFrameShareTheMark) {
    // A frame of 16.7 ms holds 3.3 steps of 5 ms, so six frames make about 20 requests, of which
    // one per frame may sound.
    world.clock().fixedDeltaTime = 0.005f;
    auto* requester = world.CreateGameObject("sword")->AddComponent<StepRequester>();
    requester->sound = sound;
    for (int f = 0; f < 6; ++f) Frame(1.0 / 60.0);
    EXPECT_GE(requester->steps, 18);  // 3 or 4 steps a frame
    EXPECT_EQ(device->played().size(), 6u);
}

TEST_F(SoundTest, PrefixVariantsAreDrawnUniformly) {
    // If case were ignored, this clip would turn up as a fourth name in counts.
    AddClip(Tone("Cut_body_upper", 0.05f));  // matching is case-sensitive
    std::map<std::string, int> counts;
    for (int i = 0; i < 600; ++i) {
        sound->PlaySe("cut_body");
        // The mark is kept per requested name, not per clip, so both requests play in the same
        // frame: 600 x 2 = 1200 draws.
        sound->PlaySe("cut");  // a shorter prefix also draws the family
        Frame(0.1);            // clips end, channels free
    }
    for (const auto& name : Played()) ++counts[name];
    EXPECT_EQ(counts.size(), 3u);
    for (int v = 1; v <= 3; ++v) {
        const int n = counts["cut_body_" + std::to_string(v)];
        // The standard deviation is about 16 (the root of 1200 x 1/3 x 2/3), so 70 either way
        // leaves room for chance but still catches a skewed draw.
        EXPECT_GT(n, 330) << v;  // 1200 draws, 400 expected each
        EXPECT_LT(n, 470) << v;
    }
}

TEST_F(SoundTest, OnlyTheFirstSixteenVariantsAreEverChosen) {
    for (int v = 1; v <= 20; ++v) {
        // Zero padding makes alphabetical order match the order of adding, so the first sixteen
        // are the same by either.
        AddClip(Tone("hit_" + std::string(v < 10 ? "0" : "") + std::to_string(v), 0.01f));
    }
    std::map<std::string, int> counts;
    // About 50 draws for each of 16 clips, enough for every one of them to turn up.
    for (int i = 0; i < 800; ++i) {
        sound->PlaySe("hit");
        Frame(0.05);
    }
    for (const auto& name : Played()) ++counts[name];
    EXPECT_EQ(counts.size(), 16u);
    EXPECT_EQ(counts.count("hit_16"), 1u);
    for (int v = 17; v <= 20; ++v) EXPECT_EQ(counts.count("hit_" + std::to_string(v)), 0u) << v;
}

TEST_F(SoundTest, AMissingNamePlaysNothingButIsMarked) {
    sound->PlaySe("no_such_sound");
    EXPECT_TRUE(device->played().empty());
    // The mark is set by the request itself, whether or not a clip matches, and the next frame
    // clears it.
    EXPECT_EQ(sound->playedThisFrame(), std::vector<std::string>{"no_such_sound"});
    Frame();
    EXPECT_TRUE(sound->playedThisFrame().empty());
}

TEST_F(SoundTest, SoundOffPlaysAndMarksNothing) {
    user.sound = false;
    sound->PlaySe("cut_body");
    // The overload that takes a clip obeys the user's switch too.
    sound->PlaySe(sound->clips[0].ptr);
    EXPECT_TRUE(device->played().empty());
    EXPECT_TRUE(sound->playedThisFrame().empty());
    user.sound = true;  // the settings window switches it back on
    sound->PlaySe("cut_body");
    EXPECT_EQ(device->played().size(), 1u);
}

TEST_F(SoundTest, AClipRequestedDirectlyHasNoFrameRule) {
    // This is walk_1, the fourth clip added in SetUp.
    auto clip = sound->clips[3].ptr;
    sound->PlaySe(clip, 0.7f, 1.1f);
    sound->PlaySe(clip, 0.7f, 1.1f);
    ASSERT_EQ(device->played().size(), 2u);
    EXPECT_FLOAT_EQ(device->played()[1].volume, 0.7f);
    EXPECT_FLOAT_EQ(device->played()[1].pitch, 1.1f);
}

TEST_F(SoundTest, TenChannelsThenEffectsAreDropped) {
    zk::Log::SetDevMode(true);
    std::vector<std::string> logs;
    auto previous =
        zk::Log::SetSink([&](zk::LogLevel, std::string_view m) { logs.emplace_back(m); });
    // 'a' to 'k' is eleven clips, one more than there are channels. Each lasts 1 s, so no channel
    // frees itself while the requests are made.
    for (char c = 'a'; c <= 'k'; ++c) AddClip(Tone(std::string("long_") + c, 1.0f));
    for (char c = 'a'; c <= 'k'; ++c) sound->PlaySe(std::string("long_") + c, 1.0f, 1.0f, 0.5f);
    // Restored before the first ASSERT, which may leave the test early: the sink refers to the
    // local logs and must not outlive it.
    zk::Log::SetSink(previous);
    ASSERT_EQ(device->played().size(), 10u);
    EXPECT_EQ(device->played().back().clip, "long_j");
    EXPECT_FLOAT_EQ(device->played().back().offset, 0.0f);  // start time does not seek
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "AudioManager.PlaySe: long_k");
    for (int f = 0; f < 70; ++f) Frame();  // > 1 s: every channel frees itself
    sound->PlaySe("long_k");
    EXPECT_EQ(device->played().back().clip, "long_k");
    EXPECT_EQ(device->played().back().voice, device->played().front().voice);  // first free channel
}

TEST_F(SoundTest, VolumeAndPitchReachTheMix) {
    AddClip(Tone("tone_440", 2.0f, 440.0f));
    // Applies to both renders, so it cancels out in the RMS ratio and shows only in the recorded
    // volume.
    channels->SetMasterVolume(0.8f);
    // Plays the tone for 0.3 s and returns the left channel without its first 960 samples, which
    // are 20 ms at 48 kHz.
    auto render = [&](float volume, float pitch) {
        device->SetCapture(true);
        device->ClearCaptured();
        sound->PlaySe("tone", volume, pitch);
        Frame(0.3);
        auto left = zk::test::Channel(device->captured(), 2, 0);
        // The tone lasts 2 s, so left alone it would still sound during the next render and hold
        // channel 0, whose state is checked at the end.
        for (auto& s : channels->seSources) s->Stop();
        Frame();
        return std::vector<float>(left.begin() + 960, left.end());  // past the onset
    };
    auto full = render(1.0f, 1.0f);
    auto shifted = render(0.5f, 1.3f);
    EXPECT_NEAR(zk::test::ZeroCrossingFrequency(full, 48000.0), 440.0, 3.0);
    // Pitch scales the frequency: 440 x 1.3 = 572 Hz.
    EXPECT_NEAR(zk::test::ZeroCrossingFrequency(shifted, 48000.0), 572.0, 3.0);
    EXPECT_NEAR(zk::test::Rms(shifted) / zk::test::Rms(full), 0.5, 0.02);
    EXPECT_FLOAT_EQ(device->played().back().volume, 0.4f);  // master x volume
    // The channel remembers the requested volume without the master, 0.5 and not 0.4, so a later
    // master change can start from it.
    EXPECT_FLOAT_EQ(channels->seState(0).originalVolume, 0.5f);
}

TEST_F(SoundTest, MasterVolumeRescalesEveryChannel) {
    sound->PlaySe("walk", 0.3f, 1.0f);
    channels->SetMasterVolume(0.5f);
    // Recomputed from the remembered request: 0.3 x 0.5 = 0.15.
    EXPECT_FLOAT_EQ(channels->seSources[0]->volume(), 0.15f);
    EXPECT_FLOAT_EQ(channels->seSources[1]->volume(), 0.0f);  // never used: original 0
}

TEST_F(SoundTest, MusicCrossFadesOnScaledTime) {
    auto first = Tone("music_a", 10.0f), second = Tone("music_b", 10.0f);
    channels->PlayBGM(first, true);
    // Source 0 counts as active at the start, so the first music fades in on source 1. activeBgm
    // changes only once the fade is over.
    zk::AudioSource* a = channels->bgmSource(1);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->volume(), 0.0f);
    EXPECT_TRUE(a->loop());
    world.clock().timeScale = 0.5f;
    // 20 frames x 0.1 s x 0.5 = 1 s, and half volume there means the whole fade takes 2 s of
    // scaled time.
    for (int f = 0; f < 20; ++f) Frame(0.1);  // 1 s of scaled time: halfway
    EXPECT_NEAR(a->volume(), 0.5f, 1e-4f);
    EXPECT_EQ(channels->activeBgm(), 0);
    // One frame more than the remaining second needs, so rounding in the summed time cannot leave
    // the fade unfinished.
    for (int f = 0; f < 21; ++f) Frame(0.1);
    EXPECT_EQ(channels->activeBgm(), 1);
    EXPECT_NEAR(a->volume(), 1.0f, 1e-6f);

    channels->PlayBGM(second, false);
    // The sources swap roles: source 1 is active now, so the second music comes in on source 0.
    zk::AudioSource* b = channels->bgmSource(0);
    EXPECT_EQ(b->clip(), second);
    world.clock().timeScale = 1.0f;
    // At full time scale 10 frames are already 1 s, so both volumes meet at one half.
    for (int f = 0; f < 10; ++f) Frame(0.1);
    EXPECT_NEAR(a->volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(b->volume(), 0.5f, 1e-4f);
    for (int f = 0; f < 11; ++f) Frame(0.1);
    // The end of the fade stops the outgoing source as well as silencing it.
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(channels->activeBgm(), 0);
    channels->StopBGM();
    EXPECT_FALSE(b->isPlaying());
}

}  // namespace
}  // namespace zarvik
