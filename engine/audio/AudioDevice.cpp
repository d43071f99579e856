/*
 * Puts the work all backends share around their DoPlay and DoAdvance: argument checks, the
 * optional play record and the clock.
 */
#include "engine/audio/AudioDevice.h"

#include <atomic>

namespace zk {
namespace {
std::atomic<uint64_t> nextDeviceSerial{1};
std::atomic<VoiceId> nextVoiceId{1};
}  // namespace

AudioDevice::AudioDevice() : serial_(nextDeviceSerial++) {}

VoiceId AudioDevice::NewVoiceId() {
    return nextVoiceId++;
}

void AudioDevice::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                       const VoiceParams& params, float offset) {
    if (voice == 0 || !clip) return;
    if (recording_)
        played_.push_back(PlayRecord{clip->name(), params.volume, params.pitch, params.loop, offset,
                                     clock_, voice});
    // Comes after the recording, which still needs the clip's name before the pointer is moved
    // away.
    DoPlay(voice, std::move(clip), params, offset);
}

void AudioDevice::Advance(double seconds) {
    // The negated test also turns away NaN, which would stick in the clock.
    if (!(seconds > 0.0)) return;
    DoAdvance(seconds);
    clock_ += seconds;
}

}  // namespace zk
