/*
 * Keeps the process's one worker pool, which is both Bullet's task scheduler and the runner of the
 * engine's own parallel loops. SetCount creates or replaces it, and count() creates it on demand.
 * ForRanges and Awake only use a pool that already exists: without one, loops run on the caller
 * and Awake does nothing.
 */
#include "engine/physics/PhysicsThreads.h"

#include <algorithm>
#include <memory>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

#include "engine/physics/WorkerPool.h"

namespace zk::physics {
namespace {

std::unique_ptr<WorkerPool>& Pool() {
    static std::unique_ptr<WorkerPool> pool;
    return pool;
}

}  // namespace

void PhysicsThreads::SetCount(int count) {
    count = std::clamp(count, 1, kMaxThreads);
    std::unique_ptr<WorkerPool>& pool = Pool();
    if (pool && pool->getNumThreads() == count) return;
    auto next = std::make_unique<WorkerPool>(count);
    // Bullet holds a plain pointer, so it must switch to the new pool before the next line
    // destroys the old one.
    btSetTaskScheduler(next.get());
    pool = std::move(next);
}

int PhysicsThreads::count() {
    const std::unique_ptr<WorkerPool>& pool = Pool();
    if (!pool) SetCount(1);
    return Pool()->getNumThreads();
}

void PhysicsThreads::ForRanges(int count, int grain, void (*run)(const void*, int, int),
                               const void* body) {
    struct Ranges : btIParallelForBody {
        void (*run)(const void*, int, int);
        const void* body;
        void forLoop(int begin, int end) const override { run(body, begin, end); }
    } ranges;
    ranges.run = run;
    ranges.body = body;
    // Without a pool, count 10 and grain 4 run as [0,4), [4,8), [8,10); a grain of 0 would never
    // finish.
    if (WorkerPool* pool = Pool().get())
        pool->parallelFor(0, count, grain, ranges);
    else
        for (int begin = 0; begin < count; begin += grain)
            ranges.forLoop(begin, std::min(count, begin + grain));
}

PhysicsThreads::Awake::Awake() {
    if (WorkerPool* pool = Pool().get()) pool->Hold(true);
}

PhysicsThreads::Awake::~Awake() {
    if (WorkerPool* pool = Pool().get()) pool->Hold(false);
}

int PhysicsThreads::DefaultCount() {
#ifdef __EMSCRIPTEN__
    return 1;  // the browser build has no threads (see cmake/ZkWeb.cmake)
#endif
    int cores = int(std::thread::hardware_concurrency());
#ifdef __linux__
    // The cores this process may run on (taskset, a container's share), which
    // hardware_concurrency ignores: more workers than cores only wait.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = CPU_COUNT(&set);
#endif
    // An unknown core count, reported as 0, becomes 1; 16 cores become 4.
    return std::clamp(cores, 1, 4);
}

}  // namespace zk::physics
