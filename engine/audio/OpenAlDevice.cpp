/*
 * Maps voice ids to OpenAL sources and clip serials to shared buffers, for either a real output or
 * a loopback context rendered on request. Playing a clip uploads its samples if no buffer exists
 * yet, attaches the buffer to the voice's source and sweeps out buffers whose clips are gone.
 * Voices hold clips strongly and the buffer cache holds them weakly, which is what lets the sweep
 * tell used from unused. Pausing works through one list of sources that playing, stopping and
 * destroying must keep in step.
 */
#include "engine/audio/OpenAlDevice.h"

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes, std::string* error) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        SetError(error, "alcCreateContext failed");
        return nullptr;
    }
    // alDistanceModel acts on the current context, so the new one has to be made current first.
    alcMakeContextCurrent(context);
    // Effects sit at the listener; no distance model keeps gains exactly as asked.
    alDistanceModel(AL_NONE);
    return context;
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenOutput(const char* deviceName, std::string* error) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        SetError(error, "no OpenAL output device opened");
        return nullptr;
    }
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    ALCcontext* context = CreateContext(device, nullptr, error);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    // A frequency query that yields nothing positive falls back to 48000. The null render function
    // is never called, as DoAdvance returns early outside loopback mode.
    return std::unique_ptr<OpenAlDevice>(
        new OpenAlDevice(device, context, false, frequency > 0 ? frequency : 48000, nullptr));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int rate, std::string* error) {
#ifdef __EMSCRIPTEN__
    // The browser's OpenAL is Web Audio underneath: it has no loopback.
    (void)rate;
    SetError(error, "ALC_SOFT_loopback is not available");
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        SetError(error, "ALC_SOFT_loopback is not available");
        return nullptr;
    }
    // Extension functions are looked up at run time. The render pointer is handed to the device
    // object because DoAdvance needs it for every chunk.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isSupported || !render) {
        SetError(error, "ALC_SOFT_loopback entry points missing");
        return nullptr;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        SetError(error, "alcLoopbackOpenDeviceSOFT failed");
        return nullptr;
    }
    if (!isSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        SetError(error, "loopback float stereo format unsupported");
        return nullptr;
    }
    // Key and value pairs ended by a 0. Stereo and float must agree with DoAdvance, which provides
    // two floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = CreateContext(device, attributes, error);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, true, rate, render));
#endif
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int rate,
                           RenderFn render)
    : device_(device), context_(context), loopback_(loopback), rate_(rate), render_(render) {}

OpenAlDevice::~OpenAlDevice() {
    MakeCurrent();
    // Sources are detached and deleted before the buffers, since OpenAL refuses to delete a buffer
    // that is still attached. The context then goes before its device.
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [serial, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenAlDevice::backendName() const {
    if (loopback_) return "loopback";
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return std::string("device: ") + (name ? name : "?");
}

void OpenAlDevice::MakeCurrent() const {
    // Only one context is normally alive; this keeps a second one (tests) safe.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

const ALuint* OpenAlDevice::SourceOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.source;
}

VoiceId OpenAlDevice::CreateVoice() {
    MakeCurrent();
    // Clears any older error, so the check below reports only on alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    VoiceId id = NewVoiceId();
    voices_[id] = Voice{source, nullptr};
    return id;
}

void OpenAlDevice::DestroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    MakeCurrent();
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    // OpenAL may hand the same source name out again, and a leftover entry would make a new voice
    // look paused and start it on resume.
    std::erase(pausedSources_, it->second.source);
    voices_.erase(it);
}

ALuint OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // Voices playing the same clip share one buffer, found by the clip's serial. A failed upload
    // caches nothing and returns 0, so a later play tries again.
    auto it = buffers_.find(clip->serial());
    if (it != buffers_.end()) return it->second.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    auto data = clip->data();
    // alBufferData copies the samples, so the buffer does not depend on the clip's memory
    // afterwards.
    alBufferData(buffer, format, data.data(), ALsizei(data.size_bytes()), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip->serial()] = Buffer{clip, buffer};
    return buffer;
}

void OpenAlDevice::ReleaseUnusedBuffers() {
    // A voice holds its clip while the buffer is attached, so an expired clip's
    // buffer is attached nowhere and may go.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            // erase returns the next entry, which is why only the other branch advances the
            // iterator.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlDevice::DoPlay(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                          const VoiceParams& params, float offset) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || clip->samples() == 0) return;
    MakeCurrent();
    ALuint source = it->second.source;
    // OpenAL does not allow the buffer of a playing or paused source to be changed, so the source
    // is stopped first. The old buffer must also be detached before the sweep below, because
    // replacing the voice's clip may drop the last reference to it.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    ALuint buffer = BufferFor(clip);
    // The voice takes its reference before the sweep, which keeps the new buffer from counting as
    // unused. If the upload failed, the voice ends up stopped with no clip.
    it->second.clip = buffer ? std::move(clip) : nullptr;
    ReleaseUnusedBuffers();
    if (!buffer) return;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    SetParams(voice, params);
    if (offset > 0.0f) alSourcef(source, AL_SEC_OFFSET, offset);
    if (paused_) {
        // Start it with the others when output resumes.
        pausedSources_.push_back(source);
        return;
    }
    alSourcePlay(source);
}

void OpenAlDevice::Stop(VoiceId voice) {
    const ALuint* source = SourceOf(voice);
    if (!source) return;
    MakeCurrent();
    alSourceStop(*source);
    // Without this, a voice stopped during a pause would start again on resume.
    std::erase(pausedSources_, *source);
}

void OpenAlDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    const ALuint* source = SourceOf(voice);
    if (!source) return;
    MakeCurrent();
    // OpenAL rejects a negative gain, so -0.5 becomes 0. No upper limit is applied here.
    alSourcef(*source, AL_GAIN, std::max(0.0f, params.volume));
    // OpenAL refuses a pitch of 0 or below; a tiny rate is the closest it can do.
    alSourcef(*source, AL_PITCH, std::max(1e-3f, params.pitch));
    alSourcei(*source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlDevice::IsPlaying(VoiceId voice) const {
    const ALuint* source = SourceOf(voice);
    if (!source) return false;
    // While output is paused, a listed source still counts as playing, although OpenAL reports it
    // as paused or not yet started. This keeps AudioSource from reusing a paused one-shot voice as
    // if it had finished.
    if (paused_ &&
        std::find(pausedSources_.begin(), pausedSources_.end(), *source) != pausedSources_.end()) {
        return true;
    }
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(*source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlDevice::Position(VoiceId voice) const {
    const ALuint* source = SourceOf(voice);
    if (!source || !IsPlaying(voice)) return 0.0f;
    MakeCurrent();
    ALfloat seconds = 0.0f;
    alGetSourcef(*source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    MakeCurrent();
    if (paused) {
        for (auto& [id, v] : voices_) {
            // Only sources playing at this moment are listed, so voices that had already ended
            // stay silent on resume.
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(v.source);
                pausedSources_.push_back(v.source);
            }
        }
    } else {
        // alSourcePlay continues a paused source from where it was, and starts one that DoPlay
        // queued during the pause.
        for (ALuint source : pausedSources_) alSourcePlay(source);
        pausedSources_.clear();
    }
    paused_ = paused;
}

void OpenAlDevice::DoAdvance(double seconds) {
    if (!loopback_) return;  // a real device mixes on its own clock
    MakeCurrent();
    renderedSeconds_ += seconds;
    // Round the running total, not each step, so frame times never drift.
    const int64_t target = int64_t(std::llround(renderedSeconds_ * rate_));
    // Steps of 0.00001 s at 48000 are 0.48 frames each. Rounded singly they would never render
    // anything; the running total reaches 0.96 after two steps and gives one frame.
    int64_t frames = target - renderedFrames_;
    constexpr int64_t kChunk = 4096;
    // Long steps are split to bound the scratch buffer: 10000 frames render as 4096, 4096 and
    // 1808.
    while (frames > 0) {
        int64_t n = std::min(frames, kChunk);
        // Sized to exactly this chunk, because the whole vector is passed on as captured samples.
        scratch_.resize(std::size_t(n) * 2);
        render_(device_, scratch_.data(), ALCsizei(n));
        if (capturing()) AppendCaptured(scratch_);
        frames -= n;
        renderedFrames_ += n;
    }
}

}  // namespace zk
