#pragma once
// Counts the heap allocations (operator new and Bullet's) made inside each
// fixed step of a world: every FixedUpdate, the physics step and its contact
// messages. The program prints the figures in its run report.
//
// Steps that make new objects (a level's units spawning, a cut's pieces and
// effects) allocate for what they make; the quiet steps, which make none,
// are counted apart: those are the steps that must allocate nothing.
#include <cstdint>

#include "engine/core/AllocationCounter.h"
#include "engine/core/WorldSystem.h"

namespace zk {

class StepAllocationProbe : public WorldSystem {
public:
    /// Steps before this many seconds of fixed time count as warm-up (the
    /// first level's pools fill); the rest are the steady state.
    explicit StepAllocationProbe(double warmUpSeconds = 5.0)
        : warmUp_(warmUpSeconds), tracing_(OpenAllocationTrace()) {}

    void OnFixedStepBegin() override;
    void OnFixedStepEnd() override;

    struct Figures {
        std::int64_t steps = 0;
        std::int64_t allocations = 0;        // all steps
        std::int64_t steadySteps = 0;        // after the warm-up
        std::int64_t steadyAllocations = 0;  // of which Bullet's:
        std::int64_t steadyBulletAllocations = 0;
        std::int64_t steadyStepsAllocating = 0;
        std::int64_t worstAllocations = 0;        // the most in one steady step
        std::int64_t worstBulletAllocations = 0;  // of which Bullet's
        std::int64_t worstStep = -1;              // its fixed step number
        double worstTime = 0;                     // its fixed time, seconds
        // Steady steps that made no object, and what they allocated.
        std::int64_t quietSteps = 0;
        std::int64_t quietAllocations = 0;  // of which Bullet's:
        std::int64_t quietBulletAllocations = 0;
        std::int64_t quietStepsAllocating = 0;
        std::int64_t quietWorstAllocations = 0;
        std::int64_t quietWorstBulletAllocations = 0;
        std::int64_t quietWorstStep = -1;
        double quietWorstTime = 0;
    };
    const Figures& figures() const { return figures_; }

private:
    double warmUp_;
    bool tracing_;  // ZK_ALLOC_STACKS: steady steps write their allocations' stacks
    AllocationCount before_;
    std::uint64_t objectsBefore_ = 0;
    Figures figures_;
};

}  // namespace zk
