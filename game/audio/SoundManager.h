#pragma once
// The channel owner: a fixed pool of effect channels and two music channels
// that cross-fade. Effects take the first free channel and are dropped when all
// are busy, so at most maxSeSources effects sound at once; channels free
// themselves when their clip ends.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/audio/SoundState.h"

namespace zarvik {

class SoundManager : public zk::Component {
    ZK_COMPONENT(SoundManager, zk::Component)

public:
    float masterVolume = 1.0f;
    int maxSeSources = 10;
    float bgmCrossFadeDuration = 2.0f;  // seconds
    std::vector<zk::Ref<zk::AudioSource>> seSources;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("masterVolume", masterVolume);
        v("maxSeSources", maxSeSources, zk::FieldRange{0, 64});  // one audio source each
        v("bgmCrossFadeDuration", bgmCrossFadeDuration);
    }

    /// Adds the 2 music channels and maxSeSources effect channels to this object.
    void Initialize();
    /// Plays once on the first free effect channel. `startTime` is carried for
    /// callers' sake; every effect plays from its beginning.
    void PlaySe(const std::shared_ptr<zk::AudioClip>& clip, float volume, float pitch,
                float startTime);
    void PlayBGM(const std::shared_ptr<zk::AudioClip>& clip, bool loop);
    void StopBGM();
    void SetMasterVolume(float volume);

    /// Advances a running cross-fade on scaled frame time.
    void LateUpdate() override;

    int activeBgm() const { return activeBgmIndex; }
    zk::AudioSource* bgmSource(int index) const { return bgmSources[std::size_t(index)].get(); }
    const SoundState& seState(int index) const { return seStates[std::size_t(index)]; }

private:
    zk::AudioSource* AddChannel();

    std::array<zk::Ref<zk::AudioSource>, 2> bgmSources;
    std::array<SoundState, 2> bgmStates;
    int activeBgmIndex = 0;
    std::vector<SoundState> seStates;
    bool isCrossFading = false;
    float crossFadeTimer = 0.0f;  // seconds into the cross-fade
    std::shared_ptr<zk::AudioClip> nextClip;
    bool nextLoop = false;
};

}  // namespace zarvik
