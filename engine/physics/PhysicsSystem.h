#pragma once
// The physics of one World. Each fixed step (after every FixedUpdate):
//   1. pending bodies and joints are built; transforms changed by anyone but
//      physics teleport their bodies;
//   2. one PhysicsScene step of the fixed length;
//   3. body poses are written back to the transforms, parents before
//      children, so bones nested in one ragdoll tree land where simulated
//      (the bodies of different root objects side by side, on the physics
//      threads);
//   4. contact, trigger and joint-break messages go to the components of the
//      objects involved.
// Components find it through PhysicsSystem::Of(world), which adds it to a
// world that has none.
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/physics/IdTable.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsThreads.h"

namespace zk {

class World;
class GameObject;
class Rigidbody;
class Collider;
class Joint;

class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem* Of(World* world);

    physics::PhysicsScene& scene() { return scene_; }
    void OnFixedStepBegin() override;
    void OnFixedStep(float dt) override;
    void OnFixedStepEnd() override;
    /// Bodies waiting to be built get their Bullet objects made here, between
    /// steps; the step that builds them then only adds them to the world, in
    /// the order it always did.
    void OnBeforeFixedSteps() override;
    void OnFrameEnd() override;
    /// Makes ahead the Bullet objects of every body below 'root' that is
    /// switched off (on an inactive object), so that switching it on in a
    /// step allocates nothing. Called once a level or a pooled copy is made.
    void PrepareInactive(GameObject& root);
    /// Sync, one step of dt seconds, write-back and messages.
    void Simulate(float dt);
    /// Builds what is pending (before queries and steps).
    void Flush();

    /// The component an id was made for; null for ids of other records, of
    /// static colliders' bodies, and once the component is destroyed.
    Collider* ColliderOf(physics::ColliderId id) const;
    Rigidbody* RigidbodyOf(physics::BodyId id) const;
    Joint* JointOf(physics::JointId id) const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;

    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    /// Its shape or material changed: its body is rebuilt before next use.
    void Reshape(Collider& c);
    void Add(Joint& j);
    void Remove(Joint& j);
    void BuildBody(Rigidbody& rb);
    /// 'keep': its Bullet objects stay with it, out of the world.
    void DestroyBody(Rigidbody& rb, bool keep);
    /// A body's colliders and their descriptions, into the scratch lists
    /// (found_, descs_[0, descCount_)).
    void CollectColliders(Rigidbody& rb);
    bool SameAsBuilt(const Rigidbody& rb) const;
    void RememberBuilt(Rigidbody& rb);
    void PrepareBody(Rigidbody& rb);
    void PreparePending();
    /// A destroyed body lets go of its kept objects.
    void Forget(Rigidbody& rb);
    void BuildStatic(Collider& c);
    void BuildJoint(Joint& j);
    void ApplySettings();
    /// byRoot_: the bodies grouped by the root object above them, each group
    /// in the list's order (parents first); rootStart_[r] is where root r's
    /// bodies begin, with one entry past the last root. Kept until a body
    /// joins or leaves, or an object anywhere changes parent.
    void GroupByRoot();
    void ReserveGroups();
    /// A body's simulated pose into its transform.
    void WriteBack(Rigidbody& rb);
    void Dispatch();

    physics::PhysicsScene scene_;
    IdTable<physics::ColliderId, Collider> colliderOf_;
    IdTable<physics::BodyId, Rigidbody> bodyOf_;
    IdTable<physics::JointId, Joint> jointOf_;
    std::vector<Rigidbody*> bodies_;  // sorted parents first when orderDirty_
    std::vector<Collider*> statics_;
    std::vector<Joint*> joints_;
    // Flush's and Remove's copies of the lists above (a build may edit them).
    std::vector<Rigidbody*> bodiesScratch_;
    std::vector<Collider*> staticsScratch_, ownedScratch_, belowScratch_;
    std::vector<Joint*> jointsScratch_;
    static constexpr size_t kBodiesReserved = 1024;
    // GroupByRoot's, kept between steps (a steady step allocates nothing).
    physics::PairTable<int> roots_;  // root transform -> its index
    std::vector<int> rootOfBody_;    // per bodies_ entry
    bool groupsDirty_ = true;
    std::uint64_t reparentsSeen_ = 0;
    std::vector<size_t> rootStart_, fill_;
    std::vector<Rigidbody*> byRoot_;
    std::vector<Collider*> found_;
    std::vector<physics::ColliderDesc> descs_;  // grows, never shrinks: shapes keep their room
    size_t descCount_ = 0;
    std::vector<Rigidbody*> prepared_;  // bodies that hold prepared objects
    bool orderDirty_ = false;
    bool pending_ = false;
    int settingsVersion_ = -1;
    // Dispatch's buffers, one set per nesting level (a receiver may simulate).
    struct DispatchScratch;
    std::vector<std::unique_ptr<DispatchScratch>> scratch_;
    size_t dispatchDepth_ = 0;
    // The physics workers, held awake from the start of a fixed step (before
    // the components' FixedUpdate) to its end: they are spinning when the
    // step's first parallel loop comes, and a frame's next step takes them
    // over before they sleep.
    std::optional<physics::PhysicsThreads::Awake> awake_;
};

}  // namespace zk
