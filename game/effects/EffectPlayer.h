#pragma once
// Plays the tracks (EffectBase components) on its object and the active
// objects below it, each on its own clock: started by Play (or on every
// enable with playOnEnable, which is how pooled effects start themselves),
// stepped once per frame, finished when every track has, or started over
// the frame after with loop. The first step runs inside Play.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/app/ManualCoroutine.h"

namespace zarvik {

class EffectBase;

class EffectPlayer : public zk::Component {
    ZK_COMPONENT(EffectPlayer, zk::Component)
public:
    float speed = 1;
    float time = 0;  // s, starts at -delay
    bool playOnEnable = false;
    bool loop = false;
    float delay = 0;  // s before the tracks' time 0
    bool useUnscaleTime = false;
    std::vector<zk::Ref<EffectBase>> effects;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("speed", speed);
        v("time", time);
        v("playOnEnable", playOnEnable);
        v("loop", loop);
        v("delay", delay);
        v("useUnscaleTime", useUnscaleTime);
    }

    void Play();
    void Stop();
    bool playing() const { return coPlay_ != nullptr; }

    void OnEnable() override;
    void Update() override;

private:
    void Init();
    Routine Playback();
    /// One step of every track; true while any still runs.
    bool Advance();
    bool init_ = false;
    std::unique_ptr<ManualCoroutine> coPlay_;
};

}  // namespace zarvik
