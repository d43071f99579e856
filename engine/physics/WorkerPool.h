#pragma once
// Bullet's task scheduler, our own: a fixed set of worker threads that take
// chunks of a parallel loop, with the calling thread working too. Workers
// spin briefly after a loop (the next one of the same step follows within
// microseconds), then sleep until woken.
//
// A step holds the workers awake (Hold) from its start: waking a sleeping
// worker is a system call, and on a busy machine the woken thread (or the
// caller, inside the call) waits for a core for a few hundred microseconds,
// longer than the loop it was woken for. Woken at the start of the step,
// they are spinning by the time the islands are solved.
//
// Chunks are grainSize long whatever the thread count, and parallelSum adds
// the chunks' sums in chunk order, so results never depend on the threads.
// A loop of a few light chunks runs on the caller alone unless the workers
// are held awake.
#include <LinearMath/btThreads.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zk::physics {

class WorkerPool : public btITaskScheduler {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int getMaxNumThreads() const override { return maxThreads_; }
    int getNumThreads() const override { return threads_; }
    /// Fixed at construction: the pool is replaced instead.
    void setNumThreads(int) override {}
    void parallelFor(int begin, int end, int grain, const btIParallelForBody& body) override;
    /// While held, idle workers spin instead of sleeping; holding wakes them.
    /// From the thread that runs the loops.
    void Hold(bool on);
    btScalar parallelSum(int begin, int end, int grain, const btIParallelSumBody& body) override;

private:
    struct Job {
        int begin = 0, end = 0, grain = 1, chunks = 0;
        const btIParallelForBody* forBody = nullptr;
        const btIParallelSumBody* sumBody = nullptr;
        btScalar* sums = nullptr;  // per chunk, for parallelSum
        std::atomic<int> next{0};  // next chunk to take
        std::atomic<int> done{0};  // chunks finished
    };

    void Run(Job& job);
    static void Work(Job& job);
    void WorkerLoop();

    int threads_;
    int maxThreads_;
    std::vector<std::thread> workers_;
    std::atomic<Job*> job_{nullptr};
    std::atomic<unsigned> generation_{0};  // moves on with each published job
    std::atomic<int> inside_{0};           // workers currently reading job_
    std::atomic<bool> quit_{false};
    std::atomic<bool> held_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<btScalar> sums_;
};

}  // namespace zk::physics
