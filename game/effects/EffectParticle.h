/*
 * Declares a track that fires its values through a shared trigger clock. Init rewinds the clock
 * and prepares the pool, ManualUpdate hands due values to SetParticle, and Stop applies stopAction
 * to the listed source systems, not to copies spawned from them.
 */
#pragma once
// Starts, stops or spawns particle systems, each at its delay from the
// track's start; spawned copies come from the object pool when one is given.
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectBase.h"
#include "game/effects/EffectTrigger.h"

namespace zarvik {

class ObjectsManager;

struct EffectParticleValue {
    enum class ParticleAction : std::int32_t {
        Play = 0,
        Stop = 1,
        InstantiateTargetPos = 2,
        InstantiateTargetLocalPos = 3
    };
    zk::Ref<zk::ParticleSystem> particle;
    ParticleAction particleAction = ParticleAction::Play;
    float delay = 0;
    // Adds to the track's length but stops nothing when it runs out.
    float duration = 0;
    // Optional for Play, which moves the source there first; both Instantiate actions do nothing
    // without it.
    zk::Ref<zk::Transform> target;
    template <class V>
    void Fields(V& v) {
        v("particle", particle);
        v("particleAction", particleAction);
        v("delay", delay);
        v("duration", duration);
        v("target", target);
    }
};

class EffectParticle : public EffectBase {
    ZK_COMPONENT(EffectParticle, EffectBase)
public:
    enum class StopAction : std::int32_t { None = 0, StopParticle = 1, SetInactive = 2 };
    std::vector<EffectParticleValue> values;
    StopAction stopAction = StopAction::None;
    // Null makes spawns go through the world instead.
    zk::Ref<ObjectsManager> objects;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("values", values);
        v("stopAction", stopAction);
        v("objects", objects);
    }
    void Init(float initTime) override;
    void Stop() override;
    bool ManualUpdate(float dt) override;

private:
    void SetParticle(const EffectParticleValue& value);
    TriggerClock clock_;
};

}  // namespace zarvik
