// AudioSource in a running world: play, stop, one-shots, play-on-enable, start
// offset, live parameter changes reaching the mix, the device following the
// world's real time, and clips loaded as assets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/audio/SignalMeasure.h"

namespace zk {
namespace {

// Builds test tones in code, drives an audio source through a ticking world, then checks the
// source's state and the list of starts the device recorded. Tone makes a mono 48 kHz sine of
// amplitude 0.5, so clip lengths are known and can be weighed against tick times. The fixture
// opens the device first, adds the system and source, and closes the device in TearDown; its tests
// run once per backend. The mix test measures rendered samples, so it opens Loopback itself, while
// the asset test opens no device and checks loading by name.
std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float hz = 440.0f) {
    const int rate = 48000;
    std::vector<float> s(std::size_t(seconds * float(rate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.5f * float(std::sin(2.0 * M_PI * double(hz) * double(i) / rate));
    }
    return AudioClip::FromFloats(std::move(name), s, 1, rate);
}

class AudioSourceTest : public ::testing::TestWithParam<AudioBackend> {
protected:
    // Clearing the list before recording starts lets the tests index played() from 0.
    void SetUp() override {
        device = &Audio::Open(GetParam());
        device->ClearPlayed();
        device->SetRecording(true);
        world.AddSystem<AudioSystem>();
        object = world.CreateGameObject("speaker");
        source = object->AddComponent<AudioSource>();
    }
    // The world is a member, so it is destroyed after this runs: its sources go away when the
    // device is already closed.
    void TearDown() override { Audio::Close(); }
    // Each tick stands for dt seconds of real time: Frames(5) moves the device on by 5 x 0.05 =
    // 0.25 s.
    void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }

    AudioDevice* device = nullptr;
    World world;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PlaysUntilTheClipEnds) {
    source->SetClip(Tone("beep", 0.2f));
    source->SetVolume(0.4f);
    source->SetPitch(1.2f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(device->played().size(), 1u);
    EXPECT_EQ(device->played()[0].clip, "beep");
    EXPECT_FLOAT_EQ(device->played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(device->played()[0].pitch, 1.2f);
    Frames(2);  // 0.1 s of real time = 0.12 s of clip
    EXPECT_TRUE(source->isPlaying());
    Frames(2);  // 0.24 s of clip > 0.2 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, DeviceFollowsRealTimeNotGameTime) {
    source->SetClip(Tone("beep", 0.2f));
    source->Play();
    world.clock().timeScale = 0.0f;  // a paused game still lets sounds finish
    Frames(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(device->clock(), 0.25, 1e-6);
}

TEST_P(AudioSourceTest, LoopStopAndOffset) {
    source->SetClip(Tone("hum", 0.1f));
    source->SetLoop(true);
    source->Play();
    // 0.3 s is three times the clip's length, so only looping can keep it playing.
    Frames(6);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Looping must be off again, or the long clip would never reach the end tested below.
    source->SetLoop(false);
    source->SetClip(Tone("long", 1.0f));
    source->SetTime(0.5f);
    source->Play();
    EXPECT_FLOAT_EQ(device->played().back().offset, 0.5f);
    Frames(2);
    EXPECT_NEAR(source->position(), 0.6f, 0.01f);
    Frames(9);  // 0.5 + 0.55 > 1
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsLayerAndDoNotCountAsPlaying) {
    auto clip = Tone("hit", 0.3f);
    source->SetVolume(0.5f);
    // The scale multiplies the source's volume: 0.5 x 0.5 = 0.25, while the call without a scale
    // keeps 0.5.
    source->PlayOneShot(clip, 0.5f);
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(device->played().size(), 2u);
    EXPECT_FLOAT_EQ(device->played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(device->played()[1].volume, 0.5f);
    EXPECT_NE(device->played()[0].voice, device->played()[1].voice);  // both sound at once
    // 0.5 s outlasts the 0.3 s clip, so both voices have finished.
    Frames(10);
    source->PlayOneShot(clip);  // a finished voice is reused
    EXPECT_EQ(device->played()[2].voice, device->played()[0].voice);
}

TEST_P(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* quiet = world.CreateGameObject("explosion");
    // Made inactive before the component is added, so the clip can be set first and activation is
    // what starts it.
    quiet->SetActive(false);
    auto* boom = quiet->AddComponent<AudioSource>();
    boom->SetClip(Tone("boom", 1.0f));
    EXPECT_TRUE(device->played().empty());
    quiet->SetActive(true);
    EXPECT_TRUE(boom->isPlaying());
    ASSERT_EQ(device->played().size(), 1u);
    boom->SetEnabled(false);
    EXPECT_FALSE(boom->isPlaying());

    boom->SetPlayOnAwake(false);
    boom->SetEnabled(true);
    EXPECT_EQ(device->played().size(), 1u);
}

TEST_P(AudioSourceTest, SurvivesADeviceChange) {
    source->SetClip(Tone("beep", 0.5f));
    source->Play();
    // From here on the test uses only this reference, not the fixture's pointer, and asks for
    // recording again on the new device.
    AudioDevice& next = Audio::Open(AudioBackend::Silent);
    next.SetRecording(true);
    EXPECT_FALSE(source->isPlaying());  // the old voice went with the old device
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(next.played().size(), 1u);
    world.DestroyImmediate(object);  // releases its voice on the new device without fault
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest,
                         ::testing::Values(AudioBackend::Loopback, AudioBackend::Silent),
                         [](const auto& param) {
                             return param.param == AudioBackend::Loopback ? "Loopback" : "Silent";
                         });

TEST(AudioSourceMix, VolumeChangeReachesAPlayingVoice) {
    AudioDevice& device = Audio::Open(AudioBackend::Loopback);
    World world;
    world.AddSystem<AudioSystem>();
    auto* source = world.CreateGameObject("music")->AddComponent<AudioSource>();
    source->SetClip(Tone("tone", 2.0f));
    source->Play();
    device.SetCapture(true);
    world.Tick(0.1);
    double loud = test::Rms(test::Channel(device.captured(), 2, 0));
    source->SetVolume(0.5f);
    world.Tick(0.05);  // OpenAL ramps a gain change in over a little while
    // Drops the ramp, so the second measurement covers only the settled gain.
    device.ClearCaptured();
    world.Tick(0.1);
    double soft = test::Rms(test::Channel(device.captured(), 2, 0));
    ASSERT_GT(loud, 0.1);
    // RMS grows in step with amplitude, so half the volume gives half the RMS.
    EXPECT_NEAR(soft / loud, 0.5, 0.03);
    Audio::Close();
}

TEST(AudioAssets, WavClipsLoadByNameAndUnsafeNamesAreRefused) {
    Assets::SetRoot(std::filesystem::path(ZK_SOURCE_DIR) / "assets");
    RegisterAudioModule();
    auto clip = Assets::Load<AudioClip>("sounds/walk_1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "walk_1");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/walk_1"), clip);  // cached
    EXPECT_FALSE(Assets::Load<AudioClip>("sounds/no_such_sound"));
    // Read after the missing-file load, so an error logged there cannot satisfy the check below.
    auto errors = Log::errorCount();
    // From the assets root this path leads back to the walk_1 file loaded above, so the refusal is
    // due to the name and not to a missing file.
    EXPECT_FALSE(Assets::Load<AudioClip>("../assets/sounds/walk_1"));
    EXPECT_GT(Log::errorCount(), errors);
    Assets::Clear();
}

}  // namespace
}  // namespace zk
