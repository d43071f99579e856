/*
 * Applies a level's step rate, gravity and solver defaults while enabled, checking the values one
 * by one so that a bad one does not block the others. OnEnable gives the engine's current values
 * to a claim shared by all instances, then calls Set. Update rescales the step from the last
 * accepted count, and OnDisable writes back the state the claim returns, if there is one.
 */
#include "game/settings/PhysicsSettings.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/settings/SettingsClaim.h"

namespace zarvik {

ZK_COMPONENT_IMPL(PhysicsSettings)

namespace {

SettingsClaim<PhysicsSettings::State>& Claim() {
    static SettingsClaim<PhysicsSettings::State> claim;
    return claim;
}

void Refuse(const std::string& what) {
    zk::Log::Error("[PhysicsSettings.Set] " + what);
}

// Shortens a number for the log: 0.005000 becomes "0.005". For 200.000000 the loop stops at the
// point, which is then removed, so the zeros of "200" survive.
std::string Num(float f) {
    std::string s = std::to_string(f);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

PhysicsSettings::State PhysicsSettings::State::Current() {
    State s;
    s.fixedDeltaTime = zk::Time::fixedDeltaTime();
    s.gravity = zk::Physics::gravity();
    s.solverIterations = zk::Physics::defaultSolverIterations();
    s.velocityIterations = zk::Physics::defaultSolverVelocityIterations();
    s.maxAngularSpeed = zk::Physics::defaultMaxAngularVelocity();
    return s;
}

// Must write the same five values that Current reads; a setting added to one needs adding to the
// other, or it will not be restored.
void PhysicsSettings::State::Apply() const {
    zk::Time::SetFixedDeltaTime(fixedDeltaTime);
    zk::Physics::SetGravity(gravity);
    zk::Physics::SetDefaultSolverIterations(solverIterations);
    zk::Physics::SetDefaultSolverVelocityIterations(velocityIterations);
    zk::Physics::SetDefaultMaxAngularVelocity(maxAngularSpeed);
}

void PhysicsSettings::Set() {
    // Shared tail of the refusal messages; the caller appends the value that stays in force.
    const std::string of = " on " + gameObject().name() + "; keeping ";
    const float count = fixedUpdateCount;
    if (std::isfinite(count) && count >= kMinStepsPerSecond && count <= kMaxStepsPerSecond) {
        // Recorded only on acceptance, because Update divides by it. A count of 200 gives a step
        // of 0.005 s.
        appliedCount_ = count;
        zk::Time::SetFixedDeltaTime(1 / count);
    } else {
        Refuse("fixedUpdateCount " + Num(count) + " is outside " + Num(kMinStepsPerSecond) + ".." +
               Num(kMaxStepsPerSecond) + " steps per second (the fighters are tuned for " +
               Num(kTunedStepsPerSecond) + ")" + of + "a step of " +
               Num(zk::Time::fixedDeltaTime()) + " s");
    }
    const zk::Vector3 g = gravity;
    // The limit applies to the vector's length, not its components: (30, -40, 0) has length 50 and
    // passes, while (40, -40, 0), at about 56.6, is refused.
    if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z) &&
        g.magnitude() <= kMaxGravity) {
        zk::Physics::SetGravity(g);
    } else {
        const zk::Vector3 now = zk::Physics::gravity();
        Refuse("gravity (" + Num(g.x) + ", " + Num(g.y) + ", " + Num(g.z) +
               ") is not finite or over " + Num(kMaxGravity) + " m/s^2" + of + "(" + Num(now.x) +
               ", " + Num(now.y) + ", " + Num(now.z) + ")");
    }
    // One range check serves both solver counts, with the setter passed in as a function pointer.
    // The current value is read before the call and used only in the refusal message. 1 and 64 are
    // both accepted.
    auto iterations = [&](const char* name, int n, int current, void (*set)(int)) {
        if (n >= 1 && n <= kMaxSolverIterations)
            set(n);
        else
            Refuse(std::string(name) + " " + std::to_string(n) + " is outside 1.." +
                   std::to_string(kMaxSolverIterations) + of + std::to_string(current));
    };
    iterations("defaultSolverIterations", defaultSolverIterations,
               zk::Physics::defaultSolverIterations(), &zk::Physics::SetDefaultSolverIterations);
    iterations("defaultSolverVelocityIterations", defaultSolverVelocityIterations,
               zk::Physics::defaultSolverVelocityIterations(),
               &zk::Physics::SetDefaultSolverVelocityIterations);
    const float w = defaultMaxAngularSpeed;
    // Zero is excluded and the upper limit included.
    if (std::isfinite(w) && w > 0 && w <= kMaxAngularSpeed)
        zk::Physics::SetDefaultMaxAngularVelocity(w);
    else
        Refuse("defaultMaxAngularSpeed " + Num(w) + " is outside (0, " + Num(kMaxAngularSpeed) +
               "] rad/s" + of + Num(zk::Physics::defaultMaxAngularVelocity()));
}

void PhysicsSettings::OnEnable() {
    // The baseline must be read before Set changes the engine, or disabling would restore this
    // level's own values.
    Claim().Take(this, State::Current());
    Set();
}

void PhysicsSettings::OnDisable() {
    if (const State* before = Claim().Release(this)) before->Apply();
}

void PhysicsSettings::Update() {
    // A stopped clock takes no steps; a zero step would be refused anyway.
    const float scale = zk::Time::timeScale();
    // With a count of 200 and a time scale of 0.5 the step becomes 0.0025 s, so half a second of
    // game time still takes 100 steps per half... of 200 in one real second. Until a count has
    // been accepted, appliedCount_ is 0 and the step is left alone.
    if (shouldAdjustFixedDeltaTime && appliedCount_ > 0 && scale > 0)
        zk::Time::SetFixedDeltaTime(scale / appliedCount_);
}

}  // namespace zarvik
