#pragma once
// Bullet's task scheduler, our own: a fixed set of worker threads that take
// chunks of a parallel loop, with the calling thread working too. Workers
// spin briefly after a loop (the next one of the same step follows within
// microseconds), then sleep until woken.
//
// Steps hold the workers awake (Hold) from their start: waking a sleeping
// worker is a system call, and the woken thread takes tens of microseconds
// to run (hundreds on a busy machine), longer than the loop it was woken
// for. Held, they spin on the CPU and take a loop's chunks at once.
//
// Whether a held worker yields its core while it waits depends on the
// machine. With cores to spare (the load average below the core count) it
// does not, for up to kHeldSpin after its last chunk: a yield on a machine
// with other work hands the core to another process for a time slice, and
// the next loop runs without that worker. On a machine with more work than
// cores (two test processes on a two-core runner) it yields every few
// microseconds, so the other processes' threads get the cores they wait for.
//
// Chunks are grainSize long whatever the thread count, and parallelSum adds
// the chunks' sums in chunk order, so results never depend on the threads.
// A loop of a few light chunks runs on the caller alone unless the workers
// are held awake.
#include <LinearMath/btThreads.h>

#include <atomic>
#include <chrono>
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
    /// Holds nest: the workers stay held until every Hold(true) has had its
    /// Hold(false). From the thread that runs the loops.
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
    std::atomic<bool> spareCores_{true};  // the load is below the core count
    int holds_ = 0;                       // nesting of Hold, on the loops' thread
    std::chrono::steady_clock::time_point loadRead_{};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<btScalar> sums_;
};

}  // namespace zk::physics
