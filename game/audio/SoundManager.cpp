/*
 * Plays music on two alternating channels and effects on a pool, with all audio sources added to
 * one game object. Initialize has to run first, since the other calls only walk the slots it
 * fills. PlayBGM starts the idle music channel silently, then LateUpdate shifts volume across to
 * it and flips activeBgmIndex at the end. The state arrays run parallel to the source arrays and
 * keep requested volumes for SetMasterVolume to rescale.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace zarvik {

ZK_COMPONENT_IMPL(SoundManager)

zk::AudioSource* SoundManager::AddChannel() {
    auto* source = gameObject().AddComponent<zk::AudioSource>();
    // A channel plays only when asked; re-enabling the object must not replay it.
    source->SetPlayOnAwake(false);
    source->PrepareVoice();
    return source;
}

void SoundManager::Initialize() {
    for (std::size_t i = 0; i < bgmSources.size(); ++i) {
        bgmSources[i] = AddChannel();
        bgmStates[i] = SoundState{};
    }
    seSources.clear();
    seStates.clear();
    // Both lists grow in step, so index i means the same channel in seSources and seStates.
    for (int i = 0; i < maxSeSources; ++i) {
        seSources.emplace_back(AddChannel());
        seStates.push_back(SoundState{});
    }
}

void SoundManager::PlaySe(const std::shared_ptr<zk::AudioClip>& clip, float volume, float pitch,
                          float /*startTime*/) {
    if (!clip) return;
    for (std::size_t i = 0; i < seSources.size(); ++i) {
        zk::AudioSource* source = seSources[i].get();
        if (!source || source->isPlaying()) continue;
        // Stored without the master factor. With masterVolume 0.5 and volume 0.8 the source gets
        // 0.4, and a later SetMasterVolume(1) brings it to 0.8.
        seStates[i].originalVolume = volume;
        source->SetPitch(pitch);
        source->SetVolume(masterVolume * volume);
        source->SetClip(clip);
        source->SetLoop(false);
        source->SetTime(0.0f);
        source->Play();
        return;
    }
    // Reached only when no channel was free; the request is not queued for later.
    if (zk::Log::devMode()) zk::Log::Editor("AudioManager.PlaySe: " + clip->name());
}

void SoundManager::PlayBGM(const std::shared_ptr<zk::AudioClip>& clip, bool loop) {
    if (!clip) return;
    nextClip = clip;
    nextLoop = loop;
    // Picks the channel that is not active: 0 gives 1, and 1 gives 0.
    const std::size_t next = std::size_t((activeBgmIndex + 1) % 2);
    if (zk::AudioSource* source = bgmSources[next].get()) {
        source->SetClip(clip);
        source->SetLoop(loop);
        source->SetVolume(0.0f);
        source->SetTime(0.0f);
        source->Play();
    }
    bgmStates[next].originalVolume = 1.0f;
    crossFadeTimer = 0.0f;
    isCrossFading = true;
}

void SoundManager::StopBGM() {
    for (auto& source : bgmSources) {
        if (source) source->Stop();
    }
}

void SoundManager::SetMasterVolume(float volume) {
    masterVolume = volume;
    for (std::size_t i = 0; i < bgmSources.size(); ++i) {
        if (bgmSources[i]) bgmSources[i]->SetVolume(masterVolume * bgmStates[i].originalVolume);
    }
    for (std::size_t i = 0; i < seSources.size(); ++i) {
        if (seSources[i]) seSources[i]->SetVolume(masterVolume * seStates[i].originalVolume);
    }
}

void SoundManager::LateUpdate() {
    if (!isCrossFading) return;
    crossFadeTimer += zk::Time::deltaTime();
    // At 0.5 s of the default 2 s, a is 0.25, so the outgoing channel plays at 0.75 of
    // masterVolume and the incoming one at 0.25.
    const float a = zk::Mathf::Clamp01(crossFadeTimer / bgmCrossFadeDuration);
    const std::size_t active = std::size_t(activeBgmIndex);
    const std::size_t other = std::size_t((activeBgmIndex + 1) % 2);
    if (bgmSources[active]) bgmSources[active]->SetVolume((1.0f - a) * masterVolume);
    if (bgmSources[other]) bgmSources[other]->SetVolume(a * masterVolume);
    if (crossFadeTimer >= bgmCrossFadeDuration) {
        if (bgmSources[active]) bgmSources[active]->Stop();
        isCrossFading = false;
        // The index moves only here, so during a fade it still names the outgoing channel.
        activeBgmIndex = int(other);
    }
}

}  // namespace zarvik
