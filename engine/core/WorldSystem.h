#pragma once
// An engine module plugged into a World (physics, input, audio, rendering).
// The World calls the hooks at fixed points of its frame; see World::Tick.

namespace zk {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    /// Start of a frame, before any Start or FixedUpdate.
    virtual void OnFrameBegin() {}
    /// After the frame's pending Starts, before its first fixed step.
    virtual void OnBeforeFixedSteps() {}
    /// Start of a fixed step, before any FixedUpdate.
    virtual void OnFixedStepBegin() {}
    /// After every component's FixedUpdate of one fixed step; dt in seconds.
    virtual void OnFixedStep(float /*dt*/) {}
    /// After every system's OnFixedStep: the step is over.
    virtual void OnFixedStepEnd() {}
    /// After the fixed steps, before Update: input and UI events.
    virtual void OnPreUpdate() {}
    /// After LateUpdate and the end-of-frame destruction: effects, rendering.
    virtual void OnPostLateUpdate() {}
    virtual void OnFrameEnd() {}

    World& world() const { return *world_; }

private:
    friend class World;
    World* world_ = nullptr;
};

}  // namespace zk
