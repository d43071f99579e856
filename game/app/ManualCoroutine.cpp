/*
 * Steps a stack of routines by hand. MoveNext resumes the top one, pops it when it ends, pushes
 * whatever nested routine or timed wait it yields, and returns once one yields nothing. The static
 * waits are ordinary routines meant to be yielded into that same stack.
 */
#include "game/app/ManualCoroutine.h"

#include "engine/core/Time.h"

namespace zarvik {

ManualCoroutine::ManualCoroutine(Routine coroutine, bool moveNext) {
    coroutines.reserve(4);
    coroutines.push_back(std::move(coroutine));
    if (moveNext) MoveNext();
}

ManualCoroutine& ManualCoroutine::operator=(ManualCoroutine&& other) noexcept {
    if (this != &other) {
        // Cleared by hand first, so that the old routines go innermost first; the vector's own
        // move assignment promises no such order.
        Clear();
        coroutines = std::move(other.coroutines);
    }
    return *this;
}

void ManualCoroutine::Clear() {
    // Innermost first: a nested routine may refer to its parent's locals.
    while (!coroutines.empty()) coroutines.pop_back();
}

bool ManualCoroutine::MoveNext() {
    while (!coroutines.empty()) {
        Routine& top = coroutines.back();
        if (!top) return false;
        if (!top.MoveNext()) {
            coroutines.pop_back();
            continue;
        }
        switch (top.current()) {
            case Routine::Yield::Nothing:
                return true;
            case Routine::Yield::Nested: {
                // Taken out before the push, which may reallocate the vector and leave top
                // dangling. The loop then runs the nested routine within this same step.
                Routine nested = top.TakeNested();
                coroutines.push_back(std::move(nested));
                break;
            }
            case Routine::Yield::Seconds: {
                Routine wait = CoWait(top.currentSeconds(), false);
                coroutines.push_back(std::move(wait));
                break;
            }
            case Routine::Yield::Other:
                break;
        }
    }
    return false;
}

// With a duration of 1 and a frame time of 0.5, elapsed is 0, 0.5 and 1 at the tests, so three
// steps wait and the fourth ends.
Routine ManualCoroutine::CoWait(float duration, bool unscaleTime) {
    float elapsed = 0;
    // Test before adding: the step that reaches the duration still waits.
    while (elapsed <= duration) {
        elapsed += unscaleTime ? zk::Time::unscaledDeltaTime() : zk::Time::deltaTime();
        co_yield nullptr;
    }
}

Routine ManualCoroutine::CoWait(std::vector<Routine> coroutines) {
    std::vector<ManualCoroutine> running;
    running.reserve(coroutines.size());
    // Each routine runs up to its first wait here.
    for (Routine& routine : coroutines) running.emplace_back(std::move(routine), true);
    co_yield CoWait(std::move(running));
}

// An empty list ends without waiting. The |= does not short-circuit, so one waiting coroutine does
// not hold back those after it.
Routine ManualCoroutine::CoWait(std::vector<ManualCoroutine> manualCoroutines) {
    for (;;) {
        bool waiting = false;
        // Every one is stepped, also those already finished.
        for (ManualCoroutine& coroutine : manualCoroutines) waiting |= coroutine.MoveNext();
        if (!waiting) co_return;
        co_yield nullptr;
    }
}

Routine ManualCoroutine::CoWaitUntil(std::function<bool()> wait) {
    while (wait && wait()) co_yield nullptr;
}

}  // namespace zarvik
