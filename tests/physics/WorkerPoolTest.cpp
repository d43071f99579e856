// The physics task scheduler: every index of a loop is run exactly once,
// whether the loop is light (run on the caller) or heavy (shared with the
// workers), with the workers sleeping or held awake, and a parallel sum is
// the same to the bit on one thread or four.
#include "engine/physics/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace zk::physics {
namespace {

struct Visit : btIParallelForBody {
    std::vector<std::atomic<int>>* hits;
    void forLoop(int begin, int end) const override {
        for (int i = begin; i < end; ++i) (*hits)[size_t(i)].fetch_add(1);
    }
};

struct Sines : btIParallelSumBody {
    btScalar sumLoop(int begin, int end) const override {
        btScalar s = 0;
        for (int i = begin; i < end; ++i) s += std::sin(btScalar(i) * 0.37f) * 1e-3f;
        return s;
    }
};

TEST(WorkerPool, EveryIndexOnceAndSumsIndependentOfThreads) {
    struct Loop {
        int begin, end, grain;
    };
    // Per-body loops (grain 50), islands (grain 1), a loop shorter than a chunk.
    const Loop loops[] = {{0, 150, 50}, {0, 2000, 50}, {3, 40, 1}, {0, 7, 50}, {10, 11, 1}};
    WorkerPool one(1), four(4);
    // Held awake (as during a step), light loops are shared out too. Holds
    // nest (a fixed step holds the pool, and so does the scene's step in it).
    for (bool held : {false, true})
        for (const Loop& l : loops) {
            if (held) four.Hold(true);
            for (WorkerPool* pool : {&one, &four}) {
                std::vector<std::atomic<int>> hits(size_t(l.end));
                Visit visit;
                visit.hits = &hits;
                pool->parallelFor(l.begin, l.end, l.grain, visit);
                for (int i = 0; i < l.end; ++i)
                    ASSERT_EQ(hits[size_t(i)].load(), i >= l.begin ? 1 : 0)
                        << "index " << i << " of [" << l.begin << ", " << l.end << ") grain "
                        << l.grain << " on " << pool->getNumThreads() << " threads"
                        << (held ? ", held" : "");
            }
            Sines sines;
            EXPECT_EQ(one.parallelSum(l.begin, l.end, l.grain, sines),
                      four.parallelSum(l.begin, l.end, l.grain, sines))
                << "[" << l.begin << ", " << l.end << ") grain " << l.grain;
        }
    for (size_t i = 0; i < std::size(loops); ++i) four.Hold(false);
}

}  // namespace
}  // namespace zk::physics
