#pragma once
// Plays clips through the sound manager, each at its delay from the track's
// start (delays do not chain).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "game/effects/EffectBase.h"
#include "game/effects/EffectTrigger.h"

namespace zk {
class AudioSource;
}

namespace zarvik {

struct EffectSoundValue {
    float delay = 0;
    zk::Asset<zk::AudioClip> audioClip;
    float startTime = 0;  // s into the clip
    float pitch = 1;
    float volume = 1;
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("audioClip", audioClip);
        v("startTime", startTime);
        v("pitch", pitch);
        v("volume", volume);
    }
};

class EffectSound : public EffectBase {
    ZK_COMPONENT(EffectSound, EffectBase)
public:
    std::vector<EffectSoundValue> values{EffectSoundValue{}};
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("values", values);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;

private:
    zk::Ref<zk::AudioSource> audioSource_;
    TriggerClock clock_;
};

}  // namespace zarvik
