#pragma once
// The output of last resort: no sound at all, but voices play, loop and end on
// the device clock exactly as they would audibly, so the game behaves the same
// (channels free themselves when their clip ends) on a machine with no OpenAL
// output at all.
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace zk {

class SilentAudioDevice : public AudioDevice {
public:
    std::string backendName() const override { return "silent"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }

protected:
    void DoPlay(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                float offset) override;
    void DoAdvance(double seconds) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0.0;  // seconds into the clip
        bool playing = false;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    bool paused_ = false;
};

}  // namespace zk
