/*
 * Runs the narrow phase over the broadphase's pairs in chunks and defers changes to the shared
 * manifold list. dispatchAllCollisionPairs sets inLoop_ and starts the loop; inside it,
 * getNewManifold and releaseManifold append to the log that chunkLog_ points at instead of
 * touching the list. Once the loop has returned, the calling thread alone replays the logs.
 */
#include "engine/physics/ZkDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btPoolAllocator.h>
#include <LinearMath/btThreads.h>

#include <algorithm>
#include <new>

namespace zk::physics {

thread_local ZkDispatcher::Log* ZkDispatcher::chunkLog_ = nullptr;

struct PairLoop : btIParallelForBody {
    btBroadphasePair* pairs = nullptr;
    ZkDispatcher* dispatcher = nullptr;
    const btDispatcherInfo* info = nullptr;
    void forLoop(int begin, int end) const override {
        // Chunks start at multiples of kPairsPerChunk, so the one from pair 32 writes logs_[2]. A
        // scheduler that runs the whole range in one call puts everything in logs_[0], which is
        // still pair order.
        ZkDispatcher::Log& log = dispatcher->logs_[size_t(begin / ZkDispatcher::kPairsPerChunk)];
        ZkDispatcher::chunkLog_ = &log;
        btNearCallback nearCallback = dispatcher->getNearCallback();
        for (int i = begin; i < end; ++i) nearCallback(pairs[i], *dispatcher, *info);
        ZkDispatcher::chunkLog_ = nullptr;
    }
};

ZkDispatcher::ZkDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    // The list of manifolds and the logs start with room for a fight.
    m_manifoldsPtr.reserve(kManifoldsReserved);
    logs_.resize(kChunksReserved);
    for (Log& log : logs_) log.reserve(kChangesPerChunkReserved);
}

void ZkDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                             const btDispatcherInfo& info, btDispatcher*) {
    const int count = pairs->getNumOverlappingPairs();
    if (count == 0) return;
    const size_t chunks = size_t((count + kPairsPerChunk - 1) / kPairsPerChunk);
    // The logs grow before the loop, since a resize during it would move logs that other threads
    // are writing. At least doubling keeps this rare: needing 257 chunks takes 256 logs to 512.
    if (logs_.size() < chunks) {
        const size_t had = logs_.size();
        logs_.resize(std::max(chunks, 2 * had));
        for (size_t c = had; c < logs_.size(); ++c) logs_[c].reserve(kChangesPerChunkReserved);
    }
    PairLoop loop;
    loop.pairs = pairs->getOverlappingPairArrayPtr();
    loop.dispatcher = this;
    loop.info = &info;
    inLoop_ = true;
    btParallelFor(0, count, kPairsPerChunk, loop);
    inLoop_ = false;
    // Pair order: what the one-thread loop did, change by change.
    for (size_t c = 0; c < chunks; ++c) {
        for (const Change& change : logs_[c]) {
            if (change.added) {
                // Bullet's release finds a manifold by this index, its place in the list, which is
                // known only now that the earlier changes have been replayed.
                change.manifold->m_index1a = m_manifoldsPtr.size();
                m_manifoldsPtr.push_back(change.manifold);
            } else {
                btCollisionDispatcher::releaseManifold(change.manifold);
            }
        }
        // Clearing keeps the capacity for the next step; a leftover entry would be replayed twice.
        logs_[c].clear();
    }
}

btPersistentManifold* ZkDispatcher::getNewManifold(const btCollisionObject* a,
                                                   const btCollisionObject* b) {
    if (!inLoop_) return btCollisionDispatcher::getNewManifold(a, b);
    // Bullet's own, but listed by the replay (the pool takes a lock in the
    // thread-safe build).
    const btScalar breaking =
        (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? btMin(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                    b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    const btScalar processing =
        btMin(a->getContactProcessingThreshold(), b->getContactProcessingThreshold());
    void* mem = m_persistentManifoldPoolAllocator->allocate(sizeof(btPersistentManifold));
    // An exhausted pool falls back to the heap, unless the flag forbids it and the caller gets
    // null.
    if (!mem) {
        if (m_dispatcherFlags & CD_DISABLE_CONTACTPOOL_DYNAMIC_ALLOCATION) return nullptr;
        mem = btAlignedAlloc(sizeof(btPersistentManifold), 16);
    }
    auto* manifold = new (mem) btPersistentManifold(a, b, 0, breaking, processing);
    chunkLog_->push_back({manifold, true});
    return manifold;
}

void ZkDispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (!inLoop_) {
        btCollisionDispatcher::releaseManifold(manifold);
        return;
    }
    // The manifold stays allocated until the replay, so its memory cannot go to another pair
    // within the same loop.
    chunkLog_->push_back({manifold, false});
}

}  // namespace zk::physics
