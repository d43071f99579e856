#pragma once
// The game's one entry point for sound effects, published as Main.sound.
// A name stands for every library clip whose name begins with it; one of them
// (among the first 16 in library order) is drawn per request. A name plays at
// most once per frame, however many requests arrive, and nothing plays while
// the user has switched sound off.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/audio/SoundManager.h"

namespace zarvik {

class ZarvikSoundManager : public zk::Component {
    ZK_COMPONENT(ZarvikSoundManager, zk::Component)

public:
    static constexpr int kMaxVariants = 16;

    zk::Ref<SoundManager> sound;
    std::vector<zk::Asset<zk::AudioClip>> clips;  // the effect library

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("sound", sound);
        v("clips", clips);
    }

    /// Called once at start-up by the app driver.
    void Initialize();
    /// A random variant of the named effect; `startTime` does not affect playback.
    void PlaySe(std::string_view seName, float volume = 1.0f, float pitch = 1.0f,
                float startTime = 0.0f);
    /// The given clip, with no once-per-frame rule (the effect player's sound tracks).
    void PlaySe(const std::shared_ptr<zk::AudioClip>& se, float volume = 1.0f, float pitch = 1.0f,
                float startTime = 0.0f);

    /// Forgets which names played this frame.
    void LateUpdate() override;

    const std::vector<std::string>& playedThisFrame() const { return justPlaySeNames; }

private:
    std::vector<std::string> justPlaySeNames;
    std::array<std::shared_ptr<zk::AudioClip>, kMaxVariants> tmpClips;
};

}  // namespace zarvik
