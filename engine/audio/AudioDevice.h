#pragma once
// The output behind every AudioSource. A device owns "voices" (one playing
// sound each, like an OpenAL source) addressed by plain ids, and a clock in
// seconds that the audio system advances once per frame by real (unscaled) time.
// A device can record its play calls so tests can see what the game asked to
// hear, and the loopback backend can keep the mixed samples it rendered; both
// are off by default, so a long run keeps no growing record.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace zk {

using VoiceId = uint32_t;  // 0 is never a valid voice

struct VoiceParams {
    float volume = 1.0f;  // linear gain, 0..1
    float pitch = 1.0f;   // playback-rate factor, > 0
    bool loop = false;
};

/// One Play call as the device received it.
struct PlayRecord {
    std::string clip;  // clip name
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float offset = 0.0f;  // seconds into the clip where playback began
    double time = 0.0;    // device clock at the call, seconds
    VoiceId voice = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// "device", "loopback" or "silent", and the name the platform gave the output.
    virtual std::string backendName() const = 0;

    /// Returns 0 when the platform has no voice left.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Starts `clip` from `offset` seconds; replaces whatever the voice played.
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
              float offset = 0.0f);
    virtual void Stop(VoiceId voice) = 0;
    /// Changes volume, pitch and loop of a voice, playing or not.
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip the voice is at (0 when stopped).
    virtual float Position(VoiceId voice) const = 0;
    /// Pauses or resumes all output (the window losing focus).
    virtual void SetPaused(bool paused) = 0;

    /// Moves the clock on by `seconds` of real time; loopback renders that much audio.
    void Advance(double seconds);
    double clock() const { return clock_; }

    /// Keeps a record of every Play call from now on (tests). Off by default.
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<PlayRecord>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

    /// Keeps the interleaved float frames rendered by Advance (loopback only; others
    /// render nothing). Capture stays off by default so long runs do not grow memory.
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    virtual int outputChannels() const { return 2; }
    virtual int outputRate() const { return 48000; }
    /// Unique per device object; a holder of voice ids compares it to notice a new device.
    uint64_t serial() const { return serial_; }

protected:
    AudioDevice();
    /// Voice ids are unique across devices so a stale id never names another device's voice.
    static VoiceId NewVoiceId();
    virtual void DoPlay(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                        const VoiceParams& params, float offset) = 0;
    virtual void DoAdvance(double seconds) = 0;
    bool capturing() const { return capture_; }
    void AppendCaptured(std::span<const float> frames) {
        captured_.insert(captured_.end(), frames.begin(), frames.end());
    }

private:
    uint64_t serial_;
    double clock_ = 0.0;
    bool capture_ = false;
    bool recording_ = false;
    std::vector<PlayRecord> played_;
    std::vector<float> captured_;
};

}  // namespace zk
