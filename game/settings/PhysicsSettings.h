#pragma once
// A level's own physics: steps per second, gravity and the solver defaults,
// written when the component is enabled; every frame the step follows the
// time scale so slow motion keeps the same number of steps per real second.
//
// The fighters' drives and controllers are tuned at 200 steps per second, so
// a count far from that (or a count of 0, an infinite step, or a huge one,
// thousands of steps a frame) is refused with an error and the step in force
// is kept; so are gravity that is not finite or beyond any planet's, and
// solver counts outside what one frame can afford. When the level goes, the
// values it replaced come back.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class PhysicsSettings : public zk::Component {
    ZK_COMPONENT(PhysicsSettings, zk::Component)
public:
    static constexpr float kTunedStepsPerSecond = 200;
    static constexpr float kMinStepsPerSecond = 100;
    static constexpr float kMaxStepsPerSecond = 400;
    static constexpr float kMaxGravity = 50;  // m/s^2
    static constexpr int kMaxSolverIterations = 64;
    static constexpr float kMaxAngularSpeed = 1000;  // rad/s

    float fixedUpdateCount = kTunedStepsPerSecond;  // steps per second of game time
    zk::Vector3 gravity{0, -9.81f, 0};              // m/s^2
    int defaultSolverIterations = 6;
    int defaultSolverVelocityIterations = 1;
    float defaultMaxAngularSpeed = 7;  // rad/s, for bodies made afterwards
    bool shouldAdjustFixedDeltaTime = true;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("fixedUpdateCount", fixedUpdateCount);
        v("gravity", gravity);
        v("defaultSolverIterations", defaultSolverIterations);
        v("defaultSolverVelocityIterations", defaultSolverVelocityIterations);
        v("defaultMaxAngularSpeed", defaultMaxAngularSpeed);
        v("shouldAdjustFixedDeltaTime", shouldAdjustFixedDeltaTime);
    }

    /// Applies every value that is in range; each refused one is logged and
    /// the engine keeps what it had.
    void Set();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// What the engine holds, for a claim's baseline.
    struct State {
        float fixedDeltaTime = 0.005f;
        zk::Vector3 gravity;
        int solverIterations = 0, velocityIterations = 0;
        float maxAngularSpeed = 0;
        static State Current();
        void Apply() const;
    };

private:
    // The count last accepted; the per-frame step follows it, not the field,
    // so a refused edit keeps the last good step.
    float appliedCount_ = 0;
};

}  // namespace zarvik
