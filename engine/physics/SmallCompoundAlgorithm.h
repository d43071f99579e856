#pragma once
// Collision of a compound shape of a few children (a rotated single collider
// is a compound of one) against anything, with its child algorithms kept
// inside the algorithm instead of in heap arrays.
//
// Bullet's compound algorithm allocates a child array on every new pair, a
// manifold list on its first step, and its compound-compound algorithm a
// hashed pair cache besides: a fight allocates at every new touch and every
// swept blade test. This one walks the children exactly as Bullet's compound
// algorithm does when the compound has no child tree (ours never do), in the
// same order and with the same bounding-box gates, so results are the same
// to the bit; a compound against a compound is this algorithm on the first
// side, whose children meet the second side through this algorithm again,
// which is also what Bullet's compound-compound algorithm does without trees.
// Compounds with more children, or with a child tree, keep Bullet's own.
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionDispatcher;
class btCollisionConfiguration;
class btCompoundShape;

namespace zk::physics {

class SmallCompoundAlgorithm : public btActivatingCollisionAlgorithm {
public:
    static constexpr int kMaxChildren = 8;

    /// Picks this algorithm or the configuration's own, per pair.
    class CreateFunc : public btCollisionAlgorithmCreateFunc {
    public:
        CreateFunc(btCollisionConfiguration& config, bool closestPoints)
            : config_(config), closestPoints_(closestPoints) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionConfiguration& config_;
        bool closestPoints_;  // the fallback is the configuration's closest-points function
    };

    /// Routes a dispatcher's pairs with a compound side through this algorithm.
    /// Keep it as long as the dispatcher; the configuration must outlive both.
    class Dispatch {
    public:
        Dispatch(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

    private:
        CreateFunc contact_, closest_;
    };

    /// Whether a compound is handled here.
    static bool Handles(const btCompoundShape& shape);

    SmallCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1, bool swapped);
    ~SmallCompoundAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // Bullet's compound has none either; the world never asks
    }
    void getAllContactManifolds(btManifoldArray& out) override;

private:
    void CreateChildren(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1);
    void DestroyChildren();
    void ProcessChild(const btCollisionObjectWrapper* compoundWrap,
                      const btCollisionObjectWrapper* otherWrap, int index,
                      const btDispatcherInfo& info, btManifoldResult* result);

    btCollisionAlgorithm* children_[kMaxChildren] = {};
    int childCount_ = 0;
    int revision_ = 0;  // the compound's update revision the children were made for
    bool swapped_;      // the compound is body 1
    btPersistentManifold* sharedManifold_;
};

}  // namespace zk::physics
