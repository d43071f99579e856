#pragma once
// Runs a Routine without the engine's scheduler: the owner calls MoveNext
// once per update of its own choosing, so the sequence stays in step with the
// owner's update order and stops when the owner stops calling it. Routines
// yielded by a routine run nested, to any depth, on a stack kept here.
// Waits read zk::Time (engine core) for the frame time.
#include <functional>
#include <vector>

#include "game/app/Routine.h"

namespace zarvik {

class ManualCoroutine {
public:
    /// With `moveNext` the routine's work up to its first wait runs here.
    explicit ManualCoroutine(Routine coroutine, bool moveNext = true);
    ManualCoroutine(ManualCoroutine&&) noexcept = default;
    ManualCoroutine& operator=(ManualCoroutine&& other) noexcept;
    ~ManualCoroutine() { Clear(); }

    /// One step: runs until some routine on the stack waits (true) or the
    /// whole stack has finished (false). Finishing a nested routine never
    /// costs a step.
    bool MoveNext();
    bool finished() const { return coroutines.empty(); }

    /// Waits `duration` seconds of frame time: floor(duration / dt) + 1 steps
    /// at a constant dt; 0 waits one step, a negative duration none.
    static Routine CoWait(float duration, bool unscaleTime);
    /// Runs the routines side by side until all have finished.
    static Routine CoWait(std::vector<Routine> coroutines);
    /// Steps every coroutine once per step until all have finished.
    static Routine CoWait(std::vector<ManualCoroutine> manualCoroutines);
    /// Waits as long as `wait` returns true, asking once per step.
    static Routine CoWaitUntil(std::function<bool()> wait);

private:
    void Clear();

    // Bottom: the routine given at construction; each one above was yielded
    // by the one below it and is still running.
    std::vector<Routine> coroutines;
};

}  // namespace zarvik
