/*
 * Drives voices on the process-wide audio device for one scene component. The source remembers the
 * serial of the device its voice ids came from: MainVoice drops old ids and rebinds when the
 * device has changed, and the other methods test OwnsVoices so that a stale id does not reach a
 * different device. Play and PlayOneShot make voices when needed, while the volume, pitch and loop
 * setters reach only the main voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(AudioSource)

AudioSource::~AudioSource() {
    ReleaseVoices();
}

bool AudioSource::OwnsVoices() const {
    return deviceSerial_ != 0 && Audio::isOpen() && Audio::device().serial() == deviceSerial_;
}

VoiceId AudioSource::MainVoice() {
    AudioDevice& device = Audio::device();
    if (device.serial() != deviceSerial_) {
        // Ids from a closed device mean nothing to this one.
        voice_ = 0;
        oneShots_.clear();
        deviceSerial_ = device.serial();
    }
    // A failed CreateVoice leaves 0 here, so the next call tries again.
    if (voice_ == 0) voice_ = device.CreateVoice();
    return voice_;
}

void AudioSource::ReleaseVoices() {
    if (OwnsVoices()) {
        AudioDevice& device = Audio::device();
        if (voice_) device.DestroyVoice(voice_);
        for (VoiceId v : oneShots_) device.DestroyVoice(v);
    }
    // Clearing the ids and serial makes a second release harmless: OnDestroy and the destructor
    // both come here.
    voice_ = 0;
    oneShots_.clear();
    deviceSerial_ = 0;
}

void AudioSource::ApplyParams() {
    if (!OwnsVoices() || voice_ == 0) return;
    Audio::device().SetParams(voice_, Params());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_.name = clip ? clip->name() : std::string();
    // A voice already playing is left alone; the new clip is heard from the next Play.
    clip_.ptr = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    ApplyParams();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    ApplyParams();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplyParams();
}

void AudioSource::PrepareVoice() {
    // Opening a device is the program's choice, not a channel's.
    if (!Audio::isOpen()) return;
    Audio::Sync();
    MainVoice();
}

void AudioSource::Play() {
    Audio::Sync();
    if (!clip_.ptr) return;
    VoiceId voice = MainVoice();
    Audio::device().Play(voice, clip_.ptr, Params(), time_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    Audio::Sync();
    if (!clip) return;
    MainVoice();  // binds this source to the current device
    AudioDevice& device = Audio::device();
    // Reuse a finished one-shot voice before making another.
    VoiceId voice = 0;
    for (VoiceId v : oneShots_) {
        if (!device.IsPlaying(v)) {
            voice = v;
            break;
        }
    }
    if (voice == 0) {
        voice = device.CreateVoice();
        if (voice == 0) return;
        oneShots_.push_back(voice);
    }
    // The volume is fixed at the start: a source at 0.5 with a scale of 0.5 plays at 0.25, and a
    // later SetVolume does not change it.
    device.Play(voice, std::move(clip), VoiceParams{volume_ * volumeScale, pitch_, false});
}

void AudioSource::Stop() {
    if (!OwnsVoices()) return;
    AudioDevice& device = Audio::device();
    if (voice_) device.Stop(voice_);
    for (VoiceId v : oneShots_) device.Stop(v);
}

bool AudioSource::isPlaying() const {
    if (!OwnsVoices() || voice_ == 0) return false;
    Audio::Sync();
    return Audio::device().IsPlaying(voice_);
}

float AudioSource::position() const {
    if (!OwnsVoices() || voice_ == 0) return 0.0f;
    Audio::Sync();
    return Audio::device().Position(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

}  // namespace zk
