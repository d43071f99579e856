/*
 * Simulates playback by keeping a position in clip seconds for each voice and moving it on in
 * DoAdvance. Starting a clip replaces the voice's whole state, and stopping it or reaching the end
 * without looping resets the position. Pausing freezes positions, yet the voices still count as
 * playing.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace zk {

VoiceId SilentAudioDevice::CreateVoice() {
    VoiceId id = NewVoiceId();
    voices_[id] = Voice{};
    return id;
}

void SilentAudioDevice::DestroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = false;
    it->second.position = 0.0;
}

void SilentAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.params = params;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

float SilentAudioDevice::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing ? float(it->second.position) : 0.0f;
}

void SilentAudioDevice::DoPlay(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                               const VoiceParams& params, float offset) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Read before the clip is moved into the voice.
    double length = clip->length();
    it->second = Voice{std::move(clip), params, offset > 0.0f ? double(offset) : 0.0, true};
    // An offset at or past the end never starts, even when looping: a 2 s clip started at 2 s is
    // finished at once.
    if (it->second.position >= length) it->second.playing = false;
}

void SilentAudioDevice::DoAdvance(double seconds) {
    if (paused_) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        double length = v.clip->length();
        // A negative pitch counts as 0, so the voice stays in place and keeps playing.
        v.position += seconds * std::max(0.0, double(v.params.pitch));
        if (v.position < length) continue;
        if (v.params.loop && length > 0.0) {
            // The overshoot carries over: a 0.5 s clip that reaches 1.6 s continues at 0.1 s.
            v.position = std::fmod(v.position, length);
        } else {
            v.playing = false;
            v.position = 0.0;
        }
    }
}

}  // namespace zk
