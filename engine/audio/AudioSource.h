#pragma once
// A component that plays clips through the process's audio device. All sound
// is 2D: a source plays at the listener whatever its position.
//
// One main voice plays `clip` (Play / Stop / isPlaying); PlayOneShot layers
// extra fire-and-forget voices on top that isPlaying does not count. Enabling
// the source plays `clip` when playOnAwake is set; disabling it stops
// everything. `time` is the offset, in seconds, at which Play starts the clip.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace zk {

class AudioSource : public Component {
    ZK_COMPONENT(AudioSource, Component)

public:
    AudioSource() = default;
    ~AudioSource() override;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("clip", clip_);
        v("volume", volume_);
        v("pitch", pitch_);
        v("loop", loop_);
        v("playOnAwake", playOnAwake_);
        v("time", time_);
    }

    const std::shared_ptr<AudioClip>& clip() const { return clip_.ptr; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback-rate factor
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }

    /// Makes the main voice now rather than at the first Play, so that a
    /// channel first played inside a physics step allocates nothing there.
    /// Nothing while no audio device is open.
    void PrepareVoice();
    /// Restarts `clip` on the main voice from `time`.
    void Play();
    /// Plays `clip` once more on a voice of its own at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    /// Stops the main voice and every one-shot.
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip the main voice is at; 0 when stopped.
    float position() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams Params() const { return VoiceParams{volume_, pitch_, loop_}; }
    /// A voice on the current device, made on first use or after a device change.
    VoiceId MainVoice();
    bool OwnsVoices() const;
    void ApplyParams();
    void ReleaseVoices();

    Asset<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float time_ = 0.0f;

    uint64_t deviceSerial_ = 0;  // device the voices below belong to
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace zk
