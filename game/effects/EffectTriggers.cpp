// The trigger tracks: actions, activation, camera impulses, sounds and
// particles. Their timing is TriggerClock's; each adds only its event.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/effects/EffectAction.h"
#include "game/effects/EffectActions.h"
#include "game/effects/EffectActive.h"
#include "game/effects/EffectImpulse.h"
#include "game/effects/EffectParticle.h"
#include "game/effects/EffectSound.h"

namespace zarvik {

ZK_COMPONENT_IMPL(EffectBase)
ZK_COMPONENT_IMPL(EffectAction)
ZK_COMPONENT_IMPL(EffectActive)
ZK_COMPONENT_IMPL(EffectImpulse)
ZK_COMPONENT_IMPL(EffectSound)
ZK_COMPONENT_IMPL(EffectParticle)

namespace {
// Step asks for a duration whatever the timing; Chained and FromStart leave it out of their sums.
constexpr auto kNoDuration = [](int) { return 0.0f; };
}

void EffectAction::Init(float initTime) {
    EffectBase::Init(initTime);
    // An earlier run leaves prevTime past the moments, and without the reset none of those would
    // fire again.
    clock_.Reset();
}

// Delays add up: values with delays 1 and 2 fire at times 1 and 3. The length is 3 as well, so the
// track still reports running at exactly 3 and finishes on a later step.
bool EffectAction::ManualUpdate(float dt) {
    Advance(dt);
    return clock_.Step(
        time, int(values.size()), TriggerTiming::Chained,
        [&](int i) { return values[size_t(i)].delay; }, kNoDuration,
        [&](int i) {
            for (const std::string& name : values[size_t(i)].action)
                EffectActions::Invoke(name, gameObject());
        });
}

void EffectActive::Apply(InitAction action) {
    if (!target || action == InitAction::None) return;
    // Any action other than None and SetActive deactivates the object.
    target->gameObject().SetActive(action == InitAction::SetActive);
}

void EffectActive::Init(float initTime) {
    EffectBase::Init(initTime);
    clock_.Reset();
    // If this switches off an object at or above the track's own, EffectPlayer skips the track
    // until that object is active again.
    Apply(initAction);
}

void EffectActive::Stop() {
    Apply(stopAction);
}

bool EffectActive::ManualUpdate(float dt) {
    Advance(dt);
    return clock_.Step(
        time, int(values.size()), TriggerTiming::Chained,
        [&](int i) { return values[size_t(i)].delay; }, kNoDuration,
        [&](int i) {
            if (target && target->gameObject().activeSelf() != values[size_t(i)].active)
                target->gameObject().SetActive(values[size_t(i)].active);
        });
}

void EffectImpulse::Init(float initTime) {
    EffectBase::Init(initTime);
    clock_.Reset();
    // Looked up anew on each start; without a source the events pass with no effect while the
    // timing still runs.
    impulseSource_ = gameObject().GetComponent<zk::ImpulseSource>();
}

// Here durations push later events back: delays 1 and 1 with durations 2 and 0 fire at 1 and 4,
// and the length is 4.
bool EffectImpulse::ManualUpdate(float dt) {
    Advance(dt);
    return clock_.Step(
        time, int(values.size()), TriggerTiming::ChainedWithDuration,
        [&](int i) { return values[size_t(i)].delay; },
        [&](int i) { return values[size_t(i)].duration; },
        [&](int i) {
            if (impulseSource_) impulseSource_->GenerateImpulse(values[size_t(i)].velocity);
        });
}

void EffectSound::Init(float initTime) {
    EffectBase::Init(initTime);
    clock_.Reset();
    if (!audioSource_) {
        audioSource_ = gameObject().GetComponent<zk::AudioSource>();
        if (!audioSource_) audioSource_ = gameObject().AddComponent<zk::AudioSource>();
    }
}

// Delays count from the start, yet the length is their sum: delays 1 and 2 sound at 1 and 2, and
// the track reports running through time 3.
bool EffectSound::ManualUpdate(float dt) {
    Advance(dt);
    return clock_.Step(
        time, int(values.size()), TriggerTiming::FromStart,
        [&](int i) { return values[size_t(i)].delay; }, kNoDuration,
        [&](int i) {
            const EffectSoundValue& v = values[size_t(i)];
            // A value that comes due with no clip or no sound manager is dropped for this run, as
            // the clock does not offer it again.
            if (v.audioClip.get() && Registries::sound)
                Registries::sound->PlaySe(v.audioClip.ptr, v.volume, v.pitch, v.startTime);
        });
}

void EffectParticle::Init(float initTime) {
    EffectBase::Init(initTime);
    clock_.Reset();
    if (!objects) return;
    // The source object's name is the pool key here and in SetParticle, so it must not change in
    // between.
    for (const auto& v : values)
        if (v.particle && !objects->HasPrefab(v.particle->gameObject().name()))
            objects->AddRoot(v.particle->gameObject().name());
}

void EffectParticle::Stop() {
    for (const auto& v : values) {
        if (!v.particle) continue;
        if (stopAction == StopAction::SetInactive)
            v.particle->gameObject().SetActive(false);
        else if (stopAction == StopAction::StopParticle)
            v.particle->Stop();
    }
}

void EffectParticle::SetParticle(const EffectParticleValue& v) {
    using Action = EffectParticleValue::ParticleAction;
    if (!v.particle) return;
    zk::GameObject& source = v.particle->gameObject();
    switch (v.particleAction) {
        case Action::Play:
            // Moves the source itself in world space; without a target it plays where it stands.
            if (v.target) source.transform().SetPosition(v.target->position());
            v.particle->Play();
            break;
        case Action::Stop:
            v.particle->Stop();
            break;
        case Action::InstantiateTargetPos:
            if (!v.target) break;
            // The pool receives a position alone; the world's copy also takes the target's
            // rotation.
            if (objects)
                objects->SetWorld(source.name(), v.target->position());
            else if (world())
                world()->Instantiate(source, v.target->position(), v.target->rotation());
            break;
        case Action::InstantiateTargetLocalPos:
            if (!v.target) break;
            if (objects) {
                if (zk::GameObject* copy = objects->GetItem(source.name())) {
                    // The pooled copy is attached first, so the zero position and identity
                    // rotation below are relative to the target.
                    copy->transform().SetParent(v.target.get(), false);
                    copy->transform().SetLocalPosition(zk::Vector3::zero());
                    copy->transform().SetLocalRotation(zk::Quaternion::identity());
                }
            } else if (world()) {
                if (zk::GameObject* copy = world()->Instantiate(source, v.target.get())) {
                    copy->transform().SetPosition(zk::Vector3::zero());
                    copy->transform().SetRotation(zk::Quaternion::identity());
                }
            }
            break;
    }
}

// Durations extend the length without delaying anything: delays 0 and 1 with durations 2 and 3
// fire at 0 and 1, and the length is 6.
bool EffectParticle::ManualUpdate(float dt) {
    Advance(dt);
    return clock_.Step(
        time, int(values.size()), TriggerTiming::FromStartWithLength,
        [&](int i) { return values[size_t(i)].delay; },
        [&](int i) { return values[size_t(i)].duration; },
        [&](int i) { SetParticle(values[size_t(i)]); });
}

}  // namespace zarvik
