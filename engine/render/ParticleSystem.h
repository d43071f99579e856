#pragma once
// CPU particles for blood bursts and sprays, sparks, fire and shards:
// bursts and a rate, lifetime, start speed/size/colour (constant or random
// between two values), a cone, sphere, hemisphere or box emitter, gravity,
// drag, size and colour over the particle's life, world or local space, and
// a floor plane that particles die on (for splashes and marks).
// The system steps itself after every frame's updates (LateUpdate), with its
// own random source so that it never disturbs the game's.
//
// Play/Stop act on child systems too unless told otherwise. When a system has
// stopped emitting and its last particle has died, its stop action runs once:
// Disable deactivates its object (how pooled effects release themselves),
// Destroy destroys it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldRange.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace zk {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5 };

/// A value that is constant (min == max) or drawn uniformly between two.
struct MinMaxFloat {
    float min = 1, max = 1;
    template <class V>
    void Fields(V& v) {
        v("min", min);
        v("max", max);
    }
};

struct ParticleBurst {
    float time = 0;  ///< seconds after the start of each cycle of the system
    int minCount = 30, maxCount = 30;
    int cycleCount = 1;  ///< 0: repeats for as long as the system emits
    float repeatInterval = 0.01f;
    float probability = 1;
    /// Cycles of this burst fired in the system's current cycle (not saved:
    /// kept here so that playing allocates no list of counts).
    int fired = 0;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("minCount", minCount);
        v("maxCount", maxCount);
        v("cycleCount", cycleCount);
        v("repeatInterval", repeatInterval);
        v("probability", probability);
    }
};

struct ParticleMainModule {
    float duration = 5;  ///< seconds of one cycle
    bool loop = true;
    MinMaxFloat startDelay{0, 0};
    MinMaxFloat startLifetime{5, 5};  ///< seconds
    MinMaxFloat startSpeed{5, 5};     ///< metres per second along the emitter direction
    MinMaxFloat startSize{1, 1};      ///< metres
    MinMaxFloat startRotation{0, 0};  ///< degrees, about the view axis
    Color startColor = Color::white();
    Color startColor2 = Color::white();  ///< with randomColor, picked between the two
    bool randomColor = false;
    float gravityModifier = 0;  ///< multiples of 9.81 m/s^2 downwards
    float drag = 0;             ///< fraction of velocity lost per second
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    template <class V>
    void Fields(V& v) {
        v("duration", duration);
        v("loop", loop);
        v("startDelay", startDelay);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startRotation", startRotation);
        v("startColor", startColor);
        v("startColor2", startColor2);
        v("randomColor", randomColor);
        v("gravityModifier", gravityModifier);
        v("drag", drag);
        v("simulationSpace", simulationSpace);
        v("simulationSpeed", simulationSpeed);
        v("useUnscaledTime", useUnscaledTime);
        v("playOnAwake", playOnAwake);
        v("maxParticles", maxParticles, FieldRange{0, 100000});  // sizes the particle arrays
        v("stopAction", stopAction);
    }
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  ///< particles per second
    std::vector<ParticleBurst> bursts;
    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
    }
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;  ///< cone half-angle, degrees
    float radius = 1;  ///< metres
    Vector3 boxSize = {1, 1, 1};
    /// Spread directions fully at random instead of along the shape.
    bool randomizeDirection = false;
    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("shapeType", shapeType);
        v("angle", angle);
        v("radius", radius);
        v("boxSize", boxSize);
        v("randomizeDirection", randomizeDirection);
    }
};

/// Size multiplier over the particle's life: start -> end, linear.
struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    float start = 1, end = 0;
    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("start", start);
        v("end", end);
    }
};

/// Colour multiplier over the particle's life: start -> end, linear.
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::white();
    Color end = Color(1, 1, 1, 0);
    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("start", start);
        v("end", end);
    }
};

/// A floor for the particles: one that falls through the horizontal plane at
/// world height `planeHeight` dies there, and the step lists where
/// (landings()), so that game code can leave a mark.
struct ParticleCollisionModule {
    bool enabled = false;
    float planeHeight = 0;  ///< metres, world y
    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("planeHeight", planeHeight);
    }
};

/// Where and how fast a particle hit the collision plane (world space).
struct ParticleLanding {
    Vector3 position;  ///< on the plane, metres
    Vector3 velocity;  ///< metres per second, at the hit
    float size = 0;    ///< metres, at the hit
};

struct Particle {
    Vector3 position;  ///< world or system-local metres
    Vector3 velocity;  ///< metres per second, same space
    float age = 0, lifetime = 1;
    float startSize = 1, rotation = 0;
    Color startColor = Color::white();
    float normalizedAge() const { return lifetime > 0 ? Mathf::Clamp01(age / lifetime) : 1.0f; }
};

class ParticleSystem : public Component {
    ZK_COMPONENT(ParticleSystem, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("main", main);
        v("emission", emission);
        v("shape", shape);
        v("sizeOverLifetime", sizeOverLifetime);
        v("colorOverLifetime", colorOverLifetime);
        v("collision", collision);
        v("randomSeed", randomSeed);
    }

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleCollisionModule collision;
    uint32_t randomSeed = 0;  ///< 0: drawn from the world at the first emission

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Emits count particles at once (also while stopped).
    void Emit(int count);
    /// Advances by t seconds now, as if that much time had passed.
    void Simulate(float t, bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// The particles that hit the collision plane in the last step.
    const std::vector<ParticleLanding>& landings() const { return landings_; }
    /// Size (metres) and colour of a particle at its age, after the
    /// over-lifetime modules.
    float ParticleSize(const Particle& p) const;
    Color ParticleColor(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Step(float dt);
    void EmitOne();
    float Rand01();
    float Range(const MinMaxFloat& r) { return r.min + (r.max - r.min) * Rand01(); }
    void ForEach(bool withChildren, void (ParticleSystem::*fn)());
    void DoPlay();
    void DoStopEmitting();
    void DoStopAndClear();
    void DoPause();
    void DoClear();

    std::vector<Particle> particles_;
    std::vector<ParticleLanding> landings_;  // kept: cleared, never shrunk
    bool playing_ = false, emitting_ = false, paused_ = false;
    bool stopActionPending_ = false;
    float time_ = 0;       // seconds into the current cycle
    float delay_ = 0;      // start delay still to wait
    float emitCarry_ = 0;  // fractional particles owed by the rate
    uint64_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace zk
