#pragma once
// OpenAL Soft output, in one of two modes:
// - Output: a real device (the default one, or ALSOFT_DRIVERS=null's "No
//   Output" on a machine without a sound card), mixed by OpenAL's own thread in
//   real time.
// - Loopback (ALC_SOFT_loopback): nothing reaches a speaker; Advance renders
//   exactly the elapsed time into memory on the caller's thread, so playback
//   follows the game clock deterministically and the mixed samples can be
//   inspected. Output limiter and HRTF are off so gains stay linear.
// Every voice is a listener-relative source at the listener with no roll-off:
// the game's effects are 2D.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace zk {

class OpenAlDevice : public AudioDevice {
public:
    /// Opens the named output device (null: the default one); null when none opens.
    static std::unique_ptr<OpenAlDevice> OpenOutput(const char* deviceName = nullptr,
                                                    std::string* error = nullptr);
    /// Opens a loopback device mixing stereo float frames at `rate` per second.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int rate = 48000,
                                                      std::string* error = nullptr);
    ~OpenAlDevice() override;

    std::string backendName() const override;
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    int outputRate() const override { return rate_; }

protected:
    void DoPlay(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                float offset) override;
    void DoAdvance(double seconds) override;

private:
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int rate, RenderFn render);

    void MakeCurrent() const;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void ReleaseUnusedBuffers();
    const ALuint* SourceOf(VoiceId voice) const;

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the attached buffer's clip alive
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int rate_;
    RenderFn render_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_;  // by clip serial
    std::vector<ALuint> pausedSources_;
    bool paused_ = false;
    int64_t renderedFrames_ = 0;
    double renderedSeconds_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace zk
