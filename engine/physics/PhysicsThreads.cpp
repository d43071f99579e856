#include "engine/physics/PhysicsThreads.h"

#include <algorithm>
#include <memory>
#include <thread>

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
    btSetTaskScheduler(next.get());
    pool = std::move(next);
}

int PhysicsThreads::count() {
    const std::unique_ptr<WorkerPool>& pool = Pool();
    if (!pool) SetCount(1);
    return Pool()->getNumThreads();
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
    const int hardware = int(std::thread::hardware_concurrency());
    return std::clamp(hardware, 1, 4);
}

}  // namespace zk::physics
