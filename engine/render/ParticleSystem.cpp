/*
 * Emits, moves and retires particles on the CPU. LateUpdate and Simulate both advance time through
 * Step, which first emits what the rate and bursts owe, then ages and moves every particle, and
 * last checks whether the system has run out. Play, Stop, Pause and Clear only change flags and
 * lists, and the next Step acts on them. Playing and emitting are separate states: a system whose
 * emission has ended goes on playing until its last particle is gone. All randomness comes from
 * one private generator, so the order of draws decides the result.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace zk {

ZK_COMPONENT_IMPL(ParticleSystem)

float ParticleSystem::ParticleSize(const Particle& p) const {
    // A startSize of 0.2 with the multiplier going from 1 to 0 gives 0.1 at half the lifetime.
    float s = p.startSize;
    if (sizeOverLifetime.enabled)
        s *= Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, p.normalizedAge());
    return s;
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled)
        c = c * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, p.normalizedAge());
    return c;
}

float ParticleSystem::Rand01() {
    if (!seeded_) {
        // An unseeded system draws its seed from its world when it first
        // emits, so a scene gives the same particles whatever ran before it.
        uint64_t serial = 0;
        if (!randomSeed)
            if (World* w = world()) serial = w->NextSerial();
        // A seed of zero would leave the shifts below at zero forever, so the + 1 covers a system
        // without a world, whose serial stays 0.
        rng_ = randomSeed ? randomSeed : serial * 0x9E3779B97F4A7C15ull + 1;
        seeded_ = true;
    }
    // xorshift64*: cheap, and private to this system.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 2685821657736338717ull;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
    if (!gameObject().GetComponent<ParticleSystemRenderer>())
        gameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, on every enable and not just the first; child systems follow their
    // own playOnAwake.
    if (main.playOnAwake) DoPlay();
}

void ParticleSystem::OnDisable() {
    particles_.clear();
    landings_.clear();
    // The paused flag must go too, or the next DoPlay would only lift the pause instead of
    // starting a new cycle.
    playing_ = emitting_ = paused_ = false;
    stopActionPending_ = false;
}

void ParticleSystem::ForEach(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    std::vector<ParticleSystem*> all;
    gameObject().GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* p : all) (p->*fn)();
}

void ParticleSystem::DoPlay() {
    // Resuming keeps the clock, the remaining delay and the live particles.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A system that has stopped emitting but still has particles passes this test and starts a new
    // cycle, with the old particles living on beside the new ones.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    delay_ = Range(main.startDelay);
    for (ParticleBurst& burst : emission.bursts) burst.fired = 0;
    stopActionPending_ = true;
}
void ParticleSystem::DoStopEmitting() {
    emitting_ = false;
}
void ParticleSystem::DoStopAndClear() {
    // playing_ stays set on purpose: the next Step then finds the system empty and runs the stop
    // action, as it does after a plain stop.
    emitting_ = false;
    particles_.clear();
}
void ParticleSystem::DoPause() {
    if (playing_) paused_ = true;
}
void ParticleSystem::DoClear() {
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, &ParticleSystem::DoPlay);
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, behavior == ParticleSystemStopBehavior::StopEmittingAndClear
                              ? &ParticleSystem::DoStopAndClear
                              : &ParticleSystem::DoStopEmitting);
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, &ParticleSystem::DoPause);
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, &ParticleSystem::DoClear);
}

void ParticleSystem::Simulate(float t, bool withChildren) {
    std::vector<ParticleSystem*> all;
    if (withChildren)
        gameObject().GetComponentsInChildren<ParticleSystem>(all, true);
    else
        all.push_back(this);
    for (ParticleSystem* p : all) {
        // A system that is not playing starts from the beginning, so its start delay is taken out
        // of t.
        if (!p->playing_) p->DoPlay();
        p->Step(t);
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped; old ones are not replaced.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    // Direction and position in the emitter's own space (+z is "out").
    Vector3 pos, dir(0, 0, 1);
    auto randomUnit = [this] {
        // Draws points in a cube until one falls inside the unit ball, which makes all directions
        // equally likely. Points very near the centre are refused because dividing by their length
        // would be unstable.
        for (;;) {
            Vector3 v(Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1);
            float m = v.sqrMagnitude();
            if (m > 1e-4f && m <= 1) return v / std::sqrt(m);
        }
    };
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                dir = randomUnit();
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere && dir.z < 0)
                    dir.z = -dir.z;
                // The cube root spreads particles evenly through the volume: a draw of 0.5 lands
                // at 0.79 of the radius, with half the volume inside it. Without it they would
                // crowd the centre.
                pos = dir * (shape.radius * std::cbrt(Rand01()));
                break;
            }
            case ParticleSystemShapeType::Box:
                // The direction stays +z, so a box emits a parallel stream.
                pos = Vector3::Scale(shape.boxSize,
                                     {Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f});
                break;
            case ParticleSystemShapeType::Cone:
            default: {
                // The square root fills the base disc evenly. The same r sets the tilt, so
                // particles at the centre go straight out and those at the rim lean by the full
                // angle: a draw of 0.25 gives r = 0.5, which at 25 degrees tilts by 12.5.
                float r = std::sqrt(Rand01());
                float phi = Rand01() * 2 * Mathf::PI;
                float tilt = r * shape.angle * Mathf::Deg2Rad;
                pos = Vector3(std::cos(phi), std::sin(phi), 0) * (r * shape.radius);
                dir = Vector3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi),
                              std::cos(tilt));
                break;
            }
        }
        if (shape.randomizeDirection) dir = randomUnit();
    }
    // Range takes a draw even when min equals max, so making one of these values constant does not
    // shift the random sequence for the others.
    float speed = Range(main.startSpeed);
    p.lifetime = std::max(1e-3f, Range(main.startLifetime));
    p.startSize = Range(main.startSize);
    p.rotation = Range(main.startRotation);
    p.startColor = main.randomColor ? Color::Lerp(main.startColor, main.startColor2, Rand01())
                                    : main.startColor;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        const Matrix4x4& m = transform().localToWorldMatrix();
        p.position = m.MultiplyPoint3x4(pos);
        // Only the rotation is applied, so a scaled emitter moves the starting points apart
        // without changing the speed.
        p.velocity = transform().rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    landings_.clear();  // a step that does nothing lands nothing
    if (paused_ || dt <= 0) return;
    dt *= main.simulationSpeed;
    if (playing_ && emitting_) {
        float run = dt;
        // The delay may end inside a step: with 0.3 s left and a step of 0.5 s, emission runs for
        // the remaining 0.2 s.
        if (delay_ > 0) {
            float wait = std::min(delay_, run);
            delay_ -= wait;
            run -= wait;
        }
        while (run > 0 && emitting_) {
            float duration = std::max(main.duration, 1e-3f);
            // A slice never runs past the end of the cycle. At 4.9 s of a 5 s loop, a step of 0.3
            // s becomes 0.1 s in this cycle and 0.2 s in the next.
            float slice = std::min(run, duration - time_);
            float to = time_ + slice;
            if (emission.enabled) {
                // At 10 per second and 0.016 s steps the carry grows by 0.16, so the seventh step
                // reaches 1.12, emits one particle and keeps 0.12.
                emitCarry_ += emission.rateOverTime * slice;
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
                for (ParticleBurst& burst : emission.bursts) {
                    for (;;) {
                        int k = burst.fired;
                        if (burst.cycleCount > 0 && k >= burst.cycleCount) break;
                        // Shot k is due k intervals after the burst's time. With time 0 and
                        // interval 0.5, a slice ending at 1.2 fires the shots at 0, 0.5 and 1.0.
                        // The lower limit on the interval makes the due time advance, so a burst
                        // with unlimited cycles still leaves this loop.
                        float at = burst.time +
                                   static_cast<float>(k) * std::max(burst.repeatInterval, 1e-3f);
                        if (at >= to) break;
                        // Counted before the probability roll, so a failed roll uses up the shot
                        // instead of being tried again.
                        ++burst.fired;
                        if (Rand01() > burst.probability) continue;
                        int lo = std::min(burst.minCount, burst.maxCount);
                        int hi = std::max(burst.minCount, burst.maxCount);
                        // Picks evenly from lo to hi inclusive: for 2 to 4, a draw of 0.7 gives
                        // 2.1, cut to 2, so 4 particles. The inner min holds the top if the
                        // product rounds up.
                        Emit(lo + std::min(hi - lo, static_cast<int>(Rand01() * static_cast<float>(
                                                                                    hi - lo + 1))));
                    }
                }
            }
            time_ = to;
            run -= slice;
            // The tolerance ends the cycle even when rounding leaves the clock just short of the
            // duration.
            if (time_ >= duration - 1e-6f) {
                if (main.loop) {
                    time_ = 0;
                    for (ParticleBurst& burst : emission.bursts) burst.fired = 0;
                } else {
                    emitting_ = false;
                }
            }
        }
    }

    // Move and age the particles.
    Vector3 gravity = Vector3(0, -9.81f, 0) * main.gravityModifier;
    // Local particles turn with the emitter, so gravity is rotated into its space to keep pulling
    // down in the world.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = Quaternion::Inverse(transform().rotation()) * gravity;
    // The clamp stops a long step from reversing the motion: with drag 2, a step of 0.016 s keeps
    // 0.968 of the velocity, and 0.5 s or more keeps none.
    float keep = main.drag > 0 ? std::max(0.0f, 1 - main.drag * dt) : 1;
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4* toWorld = local ? &transform().localToWorldMatrix() : nullptr;
    if (collision.enabled && landings_.capacity() < static_cast<size_t>(main.maxParticles))
        landings_.reserve(static_cast<size_t>(std::max(main.maxParticles, 0)));
    // Survivors are packed towards the front in their old order. live never exceeds i, so no
    // particle is overwritten before it is read.
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        const Vector3 from = p.position;
        p.position += p.velocity * dt;
        if (collision.enabled) {
            const Vector3 a = toWorld ? toWorld->MultiplyPoint3x4(from) : from;
            const Vector3 b = toWorld ? toWorld->MultiplyPoint3x4(p.position) : p.position;
            const float h = collision.planeHeight;
            // Only a downward crossing within this step counts; a particle that starts below the
            // plane is left alone. From 0.3 to -0.1 with the plane at 0, t is 0.75.
            if (a.y >= h && b.y < h) {
                // Where the step's straight path crosses the plane.
                const float t = (a.y - h) / std::max(a.y - b.y, 1e-9f);
                Vector3 at = Vector3::Lerp(a, b, t);
                // Removes the rounding of the interpolation, so the landing lies exactly on the
                // plane.
                at.y = h;
                Vector3 v = toWorld ? toWorld->MultiplyVector(p.velocity) : p.velocity;
                landings_.push_back({at, v, ParticleSize(p)});
                continue;
            }
        }
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        if (stopActionPending_) {
            // Cleared before acting, so one play runs its stop action at most once. Particles from
            // Emit on a stopped system never get here, as playing_ is false.
            stopActionPending_ = false;
            if (main.stopAction == ParticleSystemStopAction::Disable) {
                gameObject().SetActive(false);
            } else if (main.stopAction == ParticleSystemStopAction::Destroy && world()) {
                world()->Destroy(&gameObject());
            }
        }
    }
}

void ParticleSystem::LateUpdate() {
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Step(dt);
}

}  // namespace zk
