#include "engine/physics/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZK_CPU_RELAX() _mm_pause()
#else
#define ZK_CPU_RELAX() std::this_thread::yield()
#endif

namespace zk::physics {
namespace {
// How long an idle worker keeps polling before it sleeps: longer than the
// gap between the parallel loops of one step, far shorter than a frame. A
// spinning worker takes a core from the renderer (a software rasteriser
// runs a thread per core), so the spin is short and reads the clock seldom.
constexpr auto kSpin = std::chrono::microseconds(50);
// How long a held worker spins without giving its core away: longer than
// the serial stretches between a step's loops and between the steps of a
// frame (a few hundred microseconds), so it is on its core when the next
// loop comes; past it, the holder is doing something else for a while.
constexpr auto kHeldSpin = std::chrono::microseconds(1000);
// How often the holder reads the load average (a file read): it moves over
// seconds.
constexpr auto kLoadPeriod = std::chrono::seconds(1);
constexpr int kPausesPerClockRead = 32;
// Bullet passes a grain of 1 only where each item is heavy (an island to
// solve); its per-body loops pass 50 bodies a chunk, and a handful of those
// costs less than waking the workers does.
constexpr int kLightChunksPerThread = 2;

// Whether the machine has cores to spare: its one-minute load average below
// its number of cores. Unknown counts as spare.
bool SpareCores() {
#if defined(__linux__) || defined(__APPLE__)
    double load = 0;
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0 && getloadavg(&load, 1) == 1) return load < double(cores);
#endif
    return true;
}

}  // namespace

WorkerPool::WorkerPool(int threads)
    : btITaskScheduler("zk::WorkerPool"),
      threads_(std::max(1, std::min(threads, int(BT_MAX_THREAD_COUNT)))),
      maxThreads_(int(BT_MAX_THREAD_COUNT)) {
    workers_.reserve(size_t(threads_ - 1));
    for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_.store(true);
        generation_.fetch_add(1);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void WorkerPool::Work(Job& job) {
    for (;;) {
        const int c = job.next.fetch_add(1, std::memory_order_acq_rel);
        if (c >= job.chunks) return;
        const int b = job.begin + c * job.grain;
        const int e = std::min(job.end, b + job.grain);
        if (job.forBody)
            job.forBody->forLoop(b, e);
        else
            job.sums[c] = job.sumBody->sumLoop(b, e);
        job.done.fetch_add(1, std::memory_order_acq_rel);
    }
}

void WorkerPool::Run(Job& job) {
    const bool light = job.grain > 1 && job.chunks < kLightChunksPerThread * threads_ &&
                       !held_.load(std::memory_order_relaxed);
    if (threads_ == 1 || job.chunks == 1 || light) {
        Work(job);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_.store(&job, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }
    wake_.notify_all();
    Work(job);
    while (job.done.load(std::memory_order_acquire) < job.chunks) ZK_CPU_RELAX();
    // The job lives on this stack: wait until no worker still holds it.
    // (Sequentially consistent, with the worker's increment-then-read.)
    job_.store(nullptr);
    while (inside_.load() > 0) ZK_CPU_RELAX();
}

void WorkerPool::WorkerLoop() {
    // Workers start before any job is published (generation 0), but a thread
    // may first run after one, or after the destructor's last wake.
    unsigned seen = 0;
    for (;;) {
        const auto spinStart = std::chrono::steady_clock::now();
        const auto spinUntil = spinStart + kSpin, yieldAfter = spinStart + kHeldSpin;
        int pauses = 0;
        while (generation_.load(std::memory_order_acquire) == seen && !quit_.load()) {
            if (++pauses % kPausesPerClockRead != 0) {
                ZK_CPU_RELAX();
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            if (held_.load(std::memory_order_relaxed)) {
                // Held but idle for long: a busy machine's other threads
                // get the core when they are waiting for one.
                if (now >= yieldAfter || !spareCores_.load(std::memory_order_relaxed))
                    std::this_thread::yield();
                continue;
            }
            if (now < spinUntil) continue;
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return generation_.load() != seen || quit_.load(); });
        }
        seen = generation_.load(std::memory_order_acquire);
        if (quit_.load()) return;
        inside_.fetch_add(1);
        if (Job* job = job_.load()) Work(*job);
        inside_.fetch_sub(1);
    }
}

void WorkerPool::Hold(bool on) {
    if (threads_ == 1) return;
    if (!on) {
        if (holds_ > 0 && --holds_ == 0) held_.store(false);
        return;
    }
    if (holds_++ > 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - loadRead_ >= kLoadPeriod) {
        loadRead_ = now;
        spareCores_.store(SpareCores(), std::memory_order_relaxed);
    }
    {
        // A new generation with no job: sleeping workers wake and spin.
        std::lock_guard<std::mutex> lock(mutex_);
        held_.store(true);
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }
    wake_.notify_all();
}

void WorkerPool::parallelFor(int begin, int end, int grain, const btIParallelForBody& body) {
    if (end <= begin) return;
    Job job;
    job.begin = begin;
    job.end = end;
    job.grain = std::max(1, grain);
    job.chunks = (end - begin + job.grain - 1) / job.grain;
    job.forBody = &body;
    Run(job);
}

btScalar WorkerPool::parallelSum(int begin, int end, int grain, const btIParallelSumBody& body) {
    if (end <= begin) return 0;
    Job job;
    job.begin = begin;
    job.end = end;
    job.grain = std::max(1, grain);
    job.chunks = (end - begin + job.grain - 1) / job.grain;
    if (sums_.size() < size_t(job.chunks)) sums_.resize(size_t(job.chunks));
    job.sumBody = &body;
    job.sums = sums_.data();
    Run(job);
    btScalar sum = 0;
    for (int c = 0; c < job.chunks; ++c) sum += sums_[size_t(c)];
    return sum;
}

}  // namespace zk::physics
