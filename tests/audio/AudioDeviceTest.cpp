// The device layer: the loopback renders what was asked (pitch, gain, end of
// clip, loop, offset), the silent device keeps the same timing, and every
// backend records its play calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "tests/audio/SignalMeasure.h"

namespace zk {
namespace {

// Makes a mono sine clip, sample i being amp * sin(2 * pi * hz * i / rate). The sample count is
// seconds * rate, so 0.5 s at 48000 gives 24000 samples. The clip name "tone" is what the
// recording test looks for.
std::shared_ptr<AudioClip> Tone(float hz, float seconds, int rate = 48000, float amp = 0.5f) {
    std::vector<float> s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = amp * float(std::sin(2.0 * M_PI * double(hz) * double(i) / rate));
    }
    return AudioClip::FromFloats("tone", s, 1, rate);
}

// Returns null after recording a failure if the loopback can't be opened. EXPECT doesn't stop the
// test, so each caller asserts on the result before using it.
std::unique_ptr<OpenAlDevice> Loopback() {
    std::string error;
    auto device = OpenAlDevice::OpenLoopback(48000, &error);
    EXPECT_TRUE(device) << error;
    return device;
}

TEST(Loopback, PitchScalesFrequency) {
    auto device = Loopback();
    ASSERT_TRUE(device);
    // Two seconds outlast the half second rendered even at pitch 1.3, which uses up 0.65 s of the
    // clip, so no silence gets into the measurement.
    auto clip = Tone(440.0f, 2.0f);
    for (float pitch : {1.0f, 1.3f, 0.8f}) {
        VoiceId v = device->CreateVoice();
        device->SetCapture(true);
        // Cleared for each pitch, so the measured signal holds no samples from the pass before.
        device->ClearCaptured();
        device->Play(v, clip, VoiceParams{1.0f, pitch, false});
        device->Advance(0.5);
        auto left = test::Channel(device->captured(), 2, 0);
        // Skip the first few milliseconds where the resampler settles.
        std::span<const float> steady(left.data() + 480, left.size() - 480);
        // The expected values are 440, 572 and 352 Hz. A tolerance of 3 Hz is far smaller than the
        // gaps between them.
        EXPECT_NEAR(test::ZeroCrossingFrequency(steady, 48000.0), 440.0 * double(pitch), 3.0)
            << "pitch " << pitch;
        // Frees the voice before the next pass, so two tones are never mixed.
        device->DestroyVoice(v);
    }
}

TEST(Loopback, GainScalesRms) {
    auto device = Loopback();
    ASSERT_TRUE(device);
    auto clip = Tone(440.0f, 1.0f);
    std::vector<double> rms;
    for (float gain : {1.0f, 0.5f, 0.25f}) {
        VoiceId v = device->CreateVoice();
        device->SetCapture(true);
        device->ClearCaptured();
        device->Play(v, clip, VoiceParams{gain, 1.0f, false});
        device->Advance(0.25);
        rms.push_back(test::Rms(test::Channel(device->captured(), 2, 0)));
        device->DestroyVoice(v);
    }
    // Also guards the divisions below against a silent reference.
    ASSERT_GT(rms[0], 0.1);  // a 0.5 sine centred in stereo is well above silence
    // Comparing ratios cancels whatever fixed factor the mixer applies when it spreads a mono clip
    // over two channels.
    EXPECT_NEAR(rms[1] / rms[0], 0.5, 0.01);
    EXPECT_NEAR(rms[2] / rms[0], 0.25, 0.01);
}

// Three voices share one 0.2 s clip: played once, looped, and at double pitch. The clock is then
// stepped to points on either side of each expected end.
TEST(Loopback, VoiceEndsWithItsClipOrLoops) {
    auto device = Loopback();
    ASSERT_TRUE(device);
    auto clip = Tone(300.0f, 0.2f);
    VoiceId once = device->CreateVoice();
    VoiceId looped = device->CreateVoice();
    VoiceId fast = device->CreateVoice();
    device->Play(once, clip, VoiceParams{});
    device->Play(looped, clip, VoiceParams{1.0f, 1.0f, true});
    device->Play(fast, clip, VoiceParams{1.0f, 2.0f, false});  // 0.1 s at double rate
    device->Advance(0.05);
    EXPECT_TRUE(device->IsPlaying(once));
    EXPECT_NEAR(device->Position(once), 0.05f, 0.005f);
    device->Advance(0.1);  // t = 0.15
    EXPECT_TRUE(device->IsPlaying(once));
    EXPECT_FALSE(device->IsPlaying(fast));
    device->Advance(0.1);  // t = 0.25
    EXPECT_FALSE(device->IsPlaying(once));
    // At 0.25 s the looped voice is past the clip's end and has wrapped, so only an explicit Stop
    // ends it.
    EXPECT_TRUE(device->IsPlaying(looped));
    device->Stop(looped);
    EXPECT_FALSE(device->IsPlaying(looped));
}

TEST(Loopback, OffsetAndSilenceAfterStop) {
    auto device = Loopback();
    ASSERT_TRUE(device);
    auto clip = Tone(300.0f, 0.5f);
    VoiceId v = device->CreateVoice();
    // Starting at 0.4 s leaves 0.1 s of the clip: after 0.05 s the position is 0.45 s, and the
    // next 0.1 s runs past the end.
    device->Play(v, clip, VoiceParams{}, 0.4f);
    device->Advance(0.05);
    EXPECT_NEAR(device->Position(v), 0.45f, 0.005f);
    device->Advance(0.1);
    EXPECT_FALSE(device->IsPlaying(v));
    // Capture is switched on after the voice has ended, so the samples checked below have to be
    // exactly zero.
    device->SetCapture(true);
    device->Advance(0.05);
    EXPECT_EQ(test::Rms(device->captured()), 0.0);
}

TEST(Loopback, PauseHoldsVoices) {
    auto device = Loopback();
    ASSERT_TRUE(device);
    VoiceId v = device->CreateVoice();
    device->Play(v, Tone(300.0f, 0.2f), VoiceParams{});
    device->Advance(0.1);
    device->SetPaused(true);
    // Five times the clip's length passes while paused; a voice that kept running would have
    // ended.
    device->Advance(1.0);
    EXPECT_TRUE(device->IsPlaying(v));
    device->SetPaused(false);
    EXPECT_NEAR(device->Position(v), 0.1f, 0.01f);
    // 0.1 s of the clip is left after the pause, so 0.15 s is enough to finish it.
    device->Advance(0.15);
    EXPECT_FALSE(device->IsPlaying(v));
}

TEST(SilentDevice, SameTimingAsLoopback) {
    SilentAudioDevice device;
    auto clip = Tone(300.0f, 0.2f);
    VoiceId once = device.CreateVoice();
    VoiceId looped = device.CreateVoice();
    VoiceId fast = device.CreateVoice();
    device.Play(once, clip, VoiceParams{});
    device.Play(looped, clip, VoiceParams{1.0f, 1.0f, true});
    device.Play(fast, clip, VoiceParams{1.0f, 2.0f, false});
    // The same clip, pitches and times as in the loopback test, so a difference in voice timing
    // between the two devices shows up here.
    device.Advance(0.15);
    EXPECT_TRUE(device.IsPlaying(once));
    EXPECT_FALSE(device.IsPlaying(fast));
    EXPECT_NEAR(device.Position(once), 0.15f, 1e-4f);
    device.Advance(0.1);
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_TRUE(device.IsPlaying(looped));
    // 0.25 s into a 0.2 s loop is position 0.05. No audio is rendered, so the tolerance is much
    // tighter than for the loopback.
    EXPECT_NEAR(device.Position(looped), 0.05f, 1e-4f);
    device.SetPaused(true);
    device.Advance(1.0);
    EXPECT_NEAR(device.Position(looped), 0.05f, 1e-4f);
}

TEST(AudioDevice, RecordsPlayCallsWithClock) {
    SilentAudioDevice device;
    auto clip = Tone(300.0f, 0.2f);
    VoiceId v = device.CreateVoice();
    device.Play(v, clip, VoiceParams{});  // before recording starts: not recorded
    device.SetRecording(true);
    // Moves the clock of the new device to 0.5 s, the time the record has to carry.
    device.Advance(0.5);
    device.Play(v, clip, VoiceParams{0.3f, 1.1f, false}, 0.0f);
    device.Play(v, nullptr, VoiceParams{});  // nothing to play: not recorded
    device.Play(0, clip, VoiceParams{});     // no voice: not recorded
    ASSERT_EQ(device.played().size(), 1u);
    // Volume, pitch and voice come from the one valid call; the calls before recording, without a
    // clip and on voice 0 left no entry.
    const PlayRecord& r = device.played()[0];
    EXPECT_EQ(r.clip, "tone");
    EXPECT_FLOAT_EQ(r.volume, 0.3f);
    EXPECT_FLOAT_EQ(r.pitch, 1.1f);
    EXPECT_DOUBLE_EQ(r.time, 0.5);
    EXPECT_EQ(r.voice, v);
}

TEST(Audio, OpensSomethingForEveryBackend) {
    for (AudioBackend b :
         {AudioBackend::Auto, AudioBackend::Device, AudioBackend::Loopback, AudioBackend::Silent}) {
        AudioDevice& d = Audio::Open(b);
        VoiceId v = d.CreateVoice();
        // Voice 0 stands for no voice, so a nonzero id shows that the opened device can be used.
        // Auto and Device are not held to a particular backend name; only Loopback and Silent are,
        // below.
        EXPECT_NE(v, 0u) << d.backendName();
    }
    EXPECT_EQ(Audio::Open(AudioBackend::Loopback).backendName(), "loopback");
    EXPECT_EQ(Audio::Open(AudioBackend::Silent).backendName(), "silent");
    EXPECT_EQ(ParseAudioBackend("loopback"), AudioBackend::Loopback);
    // An unknown name gives an empty optional, not a default backend.
    EXPECT_FALSE(ParseAudioBackend("speaker").has_value());
    // Audio holds the open device globally, so it is closed here to leave none behind for later
    // tests.
    Audio::Close();
    EXPECT_FALSE(Audio::isOpen());
}

}  // namespace
}  // namespace zk
