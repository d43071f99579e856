/*
 * Reads the allocation and object counters as a fixed step begins and adds the differences to
 * running figures as it ends. Each step counts in the totals, steps from warmUp_ on count again as
 * steady, and steady steps that made no object count a third time as quiet.
 */
#include "engine/core/StepAllocationProbe.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace zk {

void StepAllocationProbe::OnFixedStepBegin() {
    if (tracing_) TraceAllocations(world().clock().fixedTime >= warmUp_);
    before_ = Allocations();
    objectsBefore_ = Object::madeSoFar();
}

void StepAllocationProbe::OnFixedStepEnd() {
    const AllocationCount made = Allocations() - before_;
    const Clock& clock = world().clock();
    if (tracing_) {
        TraceAllocations(false);
        if (clock.fixedTime >= warmUp_)
            NoteAllocationTraceStep(clock.fixedStepCount, Object::madeSoFar() != objectsBefore_);
    }
    Figures& f = figures_;
    ++f.steps;
    f.allocations += made.total();
    if (clock.fixedTime < warmUp_) return;
    ++f.steadySteps;
    f.steadyAllocations += made.total();
    f.steadyBulletAllocations += made.bullet;
    if (made.total() > 0) ++f.steadyStepsAllocating;
    // Strictly greater, so the earliest of equal worst steps is kept, and worstStep stays -1 while
    // no steady step has allocated.
    if (made.total() > f.worstAllocations) {
        f.worstAllocations = made.total();
        f.worstBulletAllocations = made.bullet;
        f.worstStep = clock.fixedStepCount;
        f.worstTime = clock.fixedTime;
    }
    // An object made and destroyed within the step still disqualifies it if madeSoFar moved.
    if (Object::madeSoFar() != objectsBefore_) return;
    ++f.quietSteps;
    f.quietAllocations += made.total();
    f.quietBulletAllocations += made.bullet;
    if (made.total() > 0) ++f.quietStepsAllocating;
    if (made.total() > f.quietWorstAllocations) {
        f.quietWorstAllocations = made.total();
        f.quietWorstBulletAllocations = made.bullet;
        f.quietWorstStep = clock.fixedStepCount;
        f.quietWorstTime = clock.fixedTime;
    }
}

}  // namespace zk
