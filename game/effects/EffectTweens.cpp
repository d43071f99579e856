// The interpolating tracks (colour, position, rotation, scale) and the shake.
// Every step rewrites the target completely: base value, finished segments,
// then the current one, so nothing accumulates between frames.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "game/effects/EffectColor.h"
#include "game/effects/EffectMove.h"
#include "game/effects/EffectRot.h"
#include "game/effects/EffectScale.h"
#include "game/effects/EffectSegments.h"
#include "game/effects/EffectShakePosition.h"

namespace zarvik {

ZK_COMPONENT_IMPL(EffectColor)
ZK_COMPONENT_IMPL(EffectMove)
ZK_COMPONENT_IMPL(EffectRot)
ZK_COMPONENT_IMPL(EffectScale)
ZK_COMPONENT_IMPL(EffectShakePosition)

using zk::Color;
using zk::Quaternion;
using zk::Vector3;

namespace {
// These helpers return accessors that hold a reference to the vector, so they must not outlive it;
// here they last for one WalkSegments call.
template <class Values>
auto Delays(const Values& v) {
    return [&v](size_t i) { return v[i].delay; };
}
template <class Values>
auto Durations(const Values& v) {
    return [&v](size_t i) { return v[i].duration; };
}
template <class Values>
auto Eases(const Values& v) {
    return [&v](size_t i) { return v[i].easeType; };
}
// t may leave the range 0 to 1, as overshooting eases need: from 0 to 10 with t at 1.1 gives 11.
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

// --- colour ---

void EffectColor::Init(float initTime) {
    EffectBase::Init(initTime);
    if (target) {
        auto mats = target->sharedMaterials();
        if (!mats.empty() && mats[0]) originalColor = mats[0]->color();
    }
}

void EffectColor::SetColor(const Color& c) {
    if (!target) return;
    auto mats = target->materials();
    for (size_t i = 0; i < mats.size(); ++i) {
        // An index of -1 selects all materials; an index past the end matches none and changes
        // nothing.
        if (!mats[i] || (materialIndex != -1 && int(i) != materialIndex)) continue;
        zk::Material& m = *mats[i];
        // Relies on the emission modes having the enumerator values from 3 up, so a new mode must
        // keep that split.
        const bool emission = int(colorMode) >= 3;
        // Supplies the channels that the RGB and A modes leave alone.
        Color now = emission ? m.emissionColor() : m.color();
        Color out;
        switch (colorMode) {
            case ColorMode::MainColorRGBA:
            case ColorMode::EmissionRGBA:
                out = c;
                break;
            case ColorMode::MainColorRGB:
            case ColorMode::EmissionRGB:
                out = {c.r, c.g, c.b, now.a};
                break;
            case ColorMode::MainColorA:
            case ColorMode::EmissionA:
                out = {now.r, now.g, now.b, c.a};
                break;
            default:
                continue;  // an unknown mode changes nothing
        }
        emission ? m.SetEmissionColor(out) : m.SetColor(out);
    }
    target->SetMaterials(mats);
}

bool EffectColor::ManualUpdate(float dt) {
    if (!target || values.empty()) return false;
    SetColor(originalColor);
    Advance(dt);
    // Before time 0 the base colour stays and the track counts as running, so the player keeps
    // stepping through its delay.
    if (time < 0) return true;
    return WalkSegments(
        time, values.size(), originalColor, Delays(values), Durations(values), Eases(values),
        [&](size_t i) { return values[i].color; },
        [&](const Color& from, const Color& to, float t) { SetColor(LerpUnclamped(from, to, t)); });
}

// --- position ---

void EffectMove::Init(float initTime) {
    EffectBase::Init(initTime);
    if (!target) return;
    // Must come before originalPos is read, so that the base is the placed position.
    if (initAction == InitAction::SetWorldPos)
        target->SetPosition(initPos);
    else if (initAction == InitAction::SetLocalPos)
        target->SetLocalPosition(initPos);
    originalPos = setWorld ? target->position() : target->localPosition();
}

// Needs a non-null target, which ManualUpdate checks. Absolute writes keep the current value on
// axes switched off; relative ones add 0 there.
void EffectMove::SetPos(const Vector3& pos, bool relative) {
    Vector3 now = setWorld ? target->position() : target->localPosition();
    Vector3 out;
    if (relative) {
        out = now + Vector3(setX ? pos.x : 0, setY ? pos.y : 0, setZ ? pos.z : 0);
    } else {
        out = {setX ? pos.x : now.x, setY ? pos.y : now.y, setZ ? pos.z : now.z};
    }
    setWorld ? target->SetPosition(out) : target->SetLocalPosition(out);
}

bool EffectMove::ManualUpdate(float dt) {
    if (!target || values.empty()) return false;
    // Relative segments add to the position they find, so without this reset their offsets would
    // pile up frame after frame. With base x at 5, finished relative values of 3 and 2 leave x at
    // 10.
    SetPos(originalPos, false);
    Advance(dt);
    size_t current = 0;
    return WalkSegments(
        time, values.size(), originalPos, Delays(values), Durations(values), Eases(values),
        [&](size_t i) {
            // WalkSegments evaluates end(i) as an argument before apply's body runs, so apply
            // reads the relative flag of the same value.
            current = i;
            return values[i].pos;
        },
        [&](const Vector3& from, const Vector3& to, float t) {
            SetPos(LerpUnclamped(from, to, t), values[current].relative);
        });
}

// --- rotation ---

void EffectRot::Init(float initTime) {
    EffectBase::Init(initTime);
    if (target) originalRot = useWorld ? target->rotation() : target->localRotation();
}

// The axis switches work on angles, so both rotations go through Euler form. With setY off, an
// absolute (30, 40, 0) over a current (0, 10, 0) becomes (30, 10, 0).
void EffectRot::SetRot(const Quaternion& rot, bool relative) {
    Quaternion now = useWorld ? target->rotation() : target->localRotation();
    Vector3 e = rot.eulerAngles(), c = now.eulerAngles();
    Quaternion out;
    if (relative) {
        // Quaternion products depend on order: the offset stands on the left of the current
        // rotation, and swapping the factors would turn about other axes.
        out = Quaternion::Euler(setX ? e.x : 0, setY ? e.y : 0, setZ ? e.z : 0) * now;
    } else {
        out = Quaternion::Euler(setX ? e.x : c.x, setY ? e.y : c.y, setZ ? e.z : c.z);
    }
    useWorld ? target->SetRotation(out) : target->SetLocalRotation(out);
}

bool EffectRot::ManualUpdate(float dt) {
    if (!target || values.empty()) return false;
    SetRot(originalRot, false);
    Advance(dt);
    size_t current = 0;
    return WalkSegments(
        time, values.size(), originalRot, Delays(values), Durations(values), Eases(values),
        [&](size_t i) {
            current = i;
            return values[i].rot;
        },
        [&](const Quaternion& from, const Quaternion& to, float t) {
            SetRot(Quaternion::SlerpUnclamped(from, to, t), values[current].relative);
        });
}

// --- scale ---

void EffectScale::Init(float initTime) {
    EffectBase::Init(initTime);
    if (target) originalScale = target->localScale();
}

void EffectScale::SetScale(const Vector3& s) {
    Vector3 now = target->localScale();
    target->SetLocalScale({setX ? s.x : now.x, setY ? s.y : now.y, setZ ? s.z : now.z});
}

bool EffectScale::ManualUpdate(float dt) {
    if (!target || values.empty()) return false;
    SetScale(originalScale);
    Advance(dt);
    // With a first delay of 1 and duration of 2, time 2 gives the ratio (2 - 0 - 1) / 2 = 0.5; an
    // ease that returns it unchanged puts a run from scale 1 to 3 at 2.
    return WalkSegments(
        time, values.size(), originalScale, Delays(values), Durations(values), Eases(values),
        [&](size_t i) { return values[i].scale; },
        [&](const Vector3& from, const Vector3& to, float t) {
            SetScale(LerpUnclamped(from, to, t));
        });
}

// --- shake ---

void EffectShakePosition::Init(float initTime) {
    EffectBase::Init(initTime);
    if (target) initPos = target->localPosition();
    index_ = -1;
    // Negative countdowns have expired, so the first Shake draws an offset at once.
    randomTime = {-1, -1, -1};
}

void EffectShakePosition::Stop() {
    if (target) target->SetLocalPosition(initPos);
}

void EffectShakePosition::Shake(size_t i, float dt) {
    const EffectShakeValue& v = values[i];
    // A switch to another value expires the countdowns, so its own frequency applies from its
    // first step.
    if (int(i) != index_) randomTime = {-1, -1, -1};
    index_ = int(i);
    for (int a = 0; a < 3; ++a) {
        randomTime[a] -= dt;
        if (randomTime[a] <= 0) {
            // A frequency of 10 holds a draw for 0.1 s. The countdown restarts in full without the
            // leftover, so each call draws at most once per axis.
            randomTime[a] = 1 / v.freqScale[a];
            random[a] = float(zk::Random::Range(-1, 1));  // -1 or 0
        }
    }
    target->SetLocalPosition(Vector3::Scale(random, v.posScale));
}

bool EffectShakePosition::ManualUpdate(float dt) {
    // Runs ahead of the target check, so a track without a target still lasts its full length.
    Advance(dt);
    float length = 0;
    for (const auto& v : values) length += v.delay + v.duration;
    if (!target) return time <= length;
    // The target rests at its own place between shakes (the offset replaces
    // the position while it shakes).
    target->SetLocalPosition(initPos);
    float start = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const float slot = values[i].delay + values[i].duration;
        if (time >= start + slot) {
            start += slot;
            continue;
        }
        if (time - start < values[i].duration) Shake(i, dt);
    }
    return time <= length;
}

}  // namespace zarvik
