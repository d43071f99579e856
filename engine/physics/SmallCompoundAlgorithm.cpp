/*
 * Collides a compound of few children and no AABB tree with another shape by keeping one algorithm
 * per child in a fixed array. Dispatch registers creation functions for pairs that involve a
 * compound, and CreateFunc chooses between this algorithm and the one the configuration supplies.
 * Each processCollision refreshes cached contacts, runs the children, then frees the algorithms of
 * those whose boxes have parted; ProcessChild makes them anew when needed. Bodies must arrive in
 * the order given at construction, because swapped_ is settled there.
 */
#include "engine/physics/SmallCompoundAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

namespace zk::physics {

// The dispatcher's pool hands out blocks the size of Bullet's largest
// algorithm, which includes its compound one.
static_assert(sizeof(SmallCompoundAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

namespace {

// The cast is unchecked: the caller must pass the wrapper that holds the compound.
const btCompoundShape& CompoundOf(const btCollisionObjectWrapper* w) {
    return *static_cast<const btCompoundShape*>(w->getCollisionShape());
}

}  // namespace

btCollisionAlgorithm* SmallCompoundAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Dispatch registers this function only for pairs with a compound, so if the first is not one,
    // the second is. When both are, the first is split into children and the second is treated as
    // the other shape.
    const bool firstIsCompound = body0->getCollisionShape()->isCompound();
    if (Handles(CompoundOf(firstIsCompound ? body0 : body1))) {
        // The memory belongs to the dispatcher's pool, hence placement new here and, wherever an
        // algorithm is given up, a destructor call followed by freeCollisionAlgorithm instead of
        // delete.
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SmallCompoundAlgorithm));
        return new (mem) SmallCompoundAlgorithm(ci, body0, body1, !firstIsCompound);
    }
    // Compounds that Handles turns down go to the configuration's own algorithm. It is asked
    // directly because the dispatcher's table now leads back to this function, which would recurse
    // without end.
    const int t0 = body0->getCollisionShape()->getShapeType();
    const int t1 = body1->getCollisionShape()->getShapeType();
    btCollisionAlgorithmCreateFunc* own = closestPoints_
                                              ? config_.getClosestPointsAlgorithmCreateFunc(t0, t1)
                                              : config_.getCollisionAlgorithmCreateFunc(t0, t1);
    return own->CreateCollisionAlgorithm(ci, body0, body1);
}

SmallCompoundAlgorithm::Dispatch::Dispatch(btCollisionDispatcher& dispatcher,
                                           btCollisionConfiguration& config)
    : contact_(config, false), closest_(config, true) {
    // Both orders are registered, since a pair can arrive with the compound on either side. The
    // dispatcher keeps plain pointers to contact_ and closest_, so this object must live as long
    // as the dispatcher may create algorithms.
    for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &contact_);
        dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &contact_);
        dispatcher.registerClosestPointsCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &closest_);
        dispatcher.registerClosestPointsCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &closest_);
    }
}

// The limit is inclusive and matches the size of the fixed arrays. A compound with a tree is left
// to Bullet's algorithm, as the children here are simply tested one by one.
bool SmallCompoundAlgorithm::Handles(const btCompoundShape& shape) {
    return shape.getNumChildShapes() <= kMaxChildren && !shape.getDynamicAabbTree();
}

SmallCompoundAlgorithm::SmallCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      swapped_(swapped),
      sharedManifold_(ci.m_manifold) {
    // Remembered so that processCollision can tell when the compound's children have changed since
    // the algorithms were made.
    revision_ = CompoundOf(swapped ? body1 : body0).getUpdateRevision();
    CreateChildren(body0, body1);
}

SmallCompoundAlgorithm::~SmallCompoundAlgorithm() {
    DestroyChildren();
}

// As Bullet's compound does, every child gets its algorithm up front: some
// (a convex child against a mesh) take their manifold when made, and the
// order manifolds are made in is the order the solver meets them.
void SmallCompoundAlgorithm::CreateChildren(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1) {
    const btCollisionObjectWrapper* compoundWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* otherWrap = swapped_ ? body0 : body1;
    const btCompoundShape& compound = CompoundOf(compoundWrap);
    childCount_ = compound.getNumChildShapes();
    btAssert(childCount_ <= kMaxChildren);
    for (int i = 0; i < childCount_; ++i) {
        // The compound's own pose stands in for the child's: the algorithms
        // read poses only when they process.
        btCollisionObjectWrapper childWrap(compoundWrap, compound.getChildShape(i),
                                           compoundWrap->getCollisionObject(),
                                           compoundWrap->getWorldTransform(), -1, i);
        children_[i] = m_dispatcher->findAlgorithm(&childWrap, otherWrap, sharedManifold_,
                                                   BT_CONTACT_POINT_ALGORITHMS);
    }
}

// Slots are cleared and the count set to zero, so a second call, such as the destructor's after a
// failed rebuild, finds nothing left to free.
void SmallCompoundAlgorithm::DestroyChildren() {
    for (int i = 0; i < childCount_; ++i) {
        if (!children_[i]) continue;
        children_[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(children_[i]);
        children_[i] = nullptr;
    }
    childCount_ = 0;
}

// A slot is null while its child is apart from the other shape, and such a child has no manifolds
// to report.
void SmallCompoundAlgorithm::getAllContactManifolds(btManifoldArray& out) {
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) children_[i]->getAllContactManifolds(out);
}

void SmallCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1,
                                              const btDispatcherInfo& info,
                                              btManifoldResult* result) {
    const btCollisionObjectWrapper* compoundWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* otherWrap = swapped_ ? body0 : body1;
    const btCompoundShape& compound = CompoundOf(compoundWrap);

    // The algorithms were picked for the old children, so all are dropped before new ones are
    // made. If there are now too many for the array, the count stays zero and the pair yields no
    // contacts.
    if (compound.getUpdateRevision() != revision_) {
        DestroyChildren();
        // Our compounds never change their children after they are built.
        if (compound.getNumChildShapes() > kMaxChildren) return;
        CreateChildren(body0, body1);
        revision_ = compound.getUpdateRevision();
    }
    if (childCount_ == 0) return;

    // Points of children that are not processed this step still move with
    // their bodies (and are dropped when they part).
    for (int i = 0; i < childCount_; ++i) {
        if (!children_[i]) continue;
        // The array works in this stack buffer, which spares a heap allocation per child and step;
        // it moves to the heap only if a child reports more manifolds than fit.
        btPersistentManifold* buffer[kMaxChildren * 2];
        btManifoldArray manifolds;
        manifolds.initializeFromBuffer(buffer, 0, kMaxChildren * 2);
        children_[i]->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            if (!manifolds[m]->getNumContacts()) continue;
            // refreshContactPoints works on whichever manifold the result currently holds. It is
            // taken out again afterwards so that the child algorithms start with none set.
            result->setPersistentManifold(manifolds[m]);
            result->refreshContactPoints();
            result->setPersistentManifold(nullptr);
        }
    }

    for (int i = 0; i < childCount_; ++i) ProcessChild(compoundWrap, otherWrap, i, info, result);

    // Children whose boxes parted give their algorithms (and manifolds) back.
    btVector3 otherMin, otherMax;
    otherWrap->getCollisionShape()->getAabb(otherWrap->getWorldTransform(), otherMin, otherMax);
    // This runs last, on boxes without the closest-point reach. Freeing an algorithm also ends the
    // manifolds it owns; the null slot tells ProcessChild to make a new one when the boxes meet
    // again.
    for (int i = 0; i < childCount_; ++i) {
        if (!children_[i]) continue;
        btVector3 childMin, childMax;
        compound.getChildShape(i)->getAabb(
            compoundWrap->getWorldTransform() * compound.getChildTransform(i), childMin, childMax);
        if (TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax)) continue;
        children_[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(children_[i]);
        children_[i] = nullptr;
    }
}

void SmallCompoundAlgorithm::ProcessChild(const btCollisionObjectWrapper* compoundWrap,
                                          const btCollisionObjectWrapper* otherWrap, int index,
                                          const btDispatcherInfo& info, btManifoldResult* result) {
    const btCompoundShape& compound = CompoundOf(compoundWrap);
    const btCollisionShape* childShape = compound.getChildShape(index);
    // Bullet's global filter may veto a pair of child and other shape. The child then gets no new
    // points in this call, though its cached ones were already refreshed.
    if (gCompoundChildShapePairCallback &&
        !gCompoundChildShapePairCallback(otherWrap->getCollisionShape(), childShape))
        return;

    const btTransform& childTrans = compound.getChildTransform(index);
    const btTransform childWorld = compoundWrap->getWorldTransform() * childTrans;
    // Zero for ordinary contacts; a closest-point query sets the distance it searches. With a
    // reach of 0.1, a child ending at x = 1.0 is still tested against a shape starting at 1.05,
    // which a reach of 0 would skip.
    const btScalar reach = result->m_closestPointDistanceThreshold;
    btVector3 childMin, childMax, otherMin, otherMax;
    childShape->getAabb(childWorld, childMin, childMax);
    childMin -= btVector3(reach, reach, reach);
    childMax += btVector3(reach, reach, reach);
    otherWrap->getCollisionShape()->getAabb(otherWrap->getWorldTransform(), otherMin, otherMax);
    if (!TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax)) return;

    // If the compound is itself a child, the outer transform is combined in. The wrapper refers to
    // childWorld and preTransform without copying them, so both must stay alive until the child's
    // processCollision has returned.
    btTransform preTransform = childTrans;
    if (compoundWrap->m_preTransform) preTransform = preTransform * *compoundWrap->m_preTransform;
    btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(),
                                       childWorld, preTransform, -1, index);

    // Closest-point queries get a one-off algorithm (from the pool), as in Bullet.
    btCollisionAlgorithm* algo;
    // The algorithms in children_ were made for contacts and hold their manifolds, so a query must
    // not use them. Its own gets a null manifold instead of the shared one.
    const bool oneOff = reach > 0;
    if (oneOff) {
        algo = m_dispatcher->findAlgorithm(&childWrap, otherWrap, nullptr,
                                           BT_CLOSEST_POINT_ALGORITHMS);
    } else {
        // Empty when an earlier step found the boxes apart and freed the algorithm.
        if (!children_[index])
            children_[index] = m_dispatcher->findAlgorithm(&childWrap, otherWrap, sharedManifold_,
                                                           BT_CONTACT_POINT_ALGORITHMS);
        algo = children_[index];
    }

    // The result reports points against the child (its index names the collider).
    const bool first = result->getBody0Internal() == compoundWrap->getCollisionObject();
    // childWrap lives on this stack frame, so the old wrapper is saved here and put back after the
    // call; otherwise the result would be left pointing at a dead object. The side to replace
    // follows the result's own body order.
    const btCollisionObjectWrapper* saved;
    if (first) {
        saved = result->getBody0Wrap();
        result->setBody0Wrap(&childWrap);
        result->setShapeIdentifiersA(-1, index);
    } else {
        saved = result->getBody1Wrap();
        result->setBody1Wrap(&childWrap);
        result->setShapeIdentifiersB(-1, index);
    }
    algo->processCollision(&childWrap, otherWrap, info, result);
    if (first)
        result->setBody0Wrap(saved);
    else
        result->setBody1Wrap(saved);

    // No slot holds the one-off algorithm, so it has to go back to the pool here or its block
    // would be lost.
    if (oneOff) {
        algo->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(algo);
    }
}

}  // namespace zk::physics
