#pragma once
// The narrow phase, with the overlapping pairs run side by side on the
// PhysicsThreads.
//
// Each pair's algorithm works on its own manifolds, but the dispatcher's
// list of manifolds is shared, and its order is the order the islands'
// contacts are solved in: a new manifold goes to the back, a released one
// is swapped with the back. Run side by side, the pairs keep a log per chunk
// of what they add and release instead, and the logs are replayed in chunk
// order after the loop, which is pair order: the list ends exactly as the
// one-thread loop leaves it, whatever the number of threads. Outside the
// loop (fast bodies' predictive contacts, pairs the broadphase drops) the
// list changes at once, as in Bullet's own dispatcher.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <vector>

namespace zk::physics {

class ZkDispatcher : public btCollisionDispatcher {
public:
    explicit ZkDispatcher(btCollisionConfiguration* config);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                         const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    /// Pairs per chunk of the parallel loop: a pair costs a fraction of a
    /// microsecond to a few, so a chunk is worth handing to a worker.
    static constexpr int kPairsPerChunk = 16;

private:
    struct Change {
        btPersistentManifold* manifold;
        bool added;  // else released
    };
    using Log = std::vector<Change>;
    friend struct PairLoop;

    static constexpr int kManifoldsReserved = 1024;
    static constexpr int kChunksReserved = 256;
    static constexpr int kChangesPerChunkReserved = 16;

    std::vector<Log> logs_;              // one per chunk of the pair loop
    static thread_local Log* chunkLog_;  // the chunk this thread is running
    bool inLoop_ = false;
};

}  // namespace zk::physics
