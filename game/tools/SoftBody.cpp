/*
 * Turns the direct children of a root transform into sphere bodies tied by springs, and holds
 * stiffness and damping under a stable bound while the game runs. SetComponent strips the old
 * physics parts, builds bodies and springs, then calls Update. Update moves the center, gathers
 * the springs under the root and writes the clamped values to them. GatherSprings also finds the
 * lightest body and the most springs on one body, which both MaxStable methods divide, so it has
 * to run before they are asked.
 */
#include "game/tools/SoftBody.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "game/tools/JointTarget.h"

namespace zarvik {

ZK_COMPONENT_IMPL(SoftBody)

namespace {

// Faster than this, a bone thinner than one step's travel is swept.
constexpr float kSweepSpeed = 10;  // m/s

template <class T>
void DestroyAll(zk::World& world, zk::GameObject& root) {
    for (T* c : root.GetComponentsInChildren<T>()) world.DestroyImmediate(c);
}

}  // namespace

void SoftBody::SetComponent() {
    zk::World* w = world();
    if (!boneRoot || !w) return;
    zk::GameObject& root = boneRoot->gameObject();
    // Joints before the bodies they hold.
    DestroyAll<JointTarget>(*w, root);
    DestroyAll<zk::Joint>(*w, root);
    DestroyAll<zk::Collider>(*w, root);
    DestroyAll<zk::Rigidbody>(*w, root);

    const float dt = zk::Time::fixedDeltaTime();
    // Compares the sphere's diameter with the travel in one step. With the default radius and a
    // 0.02 s step, 0.007 m is less than 0.2 m, so the bones are swept.
    const bool sweep = 2 * boneRadius < kSweepSpeed * dt;
    std::vector<zk::Rigidbody*> bones;
    for (int i = 0; i < boneRoot->childCount(); ++i) {
        zk::GameObject& bone = boneRoot->GetChild(i)->gameObject();
        auto* body = bone.AddComponent<zk::Rigidbody>();
        body->SetMass(boneMass);
        body->SetDrag(boneDrag);
        body->SetAngularDrag(boneDrag);
        if (sweep) body->SetCollisionDetectionMode(zk::CollisionDetectionMode::Continuous);
        bones.push_back(body);
    }
    for (zk::Rigidbody* body : bones)
        body->gameObject().AddComponent<zk::SphereCollider>()->SetRadius(boneRadius);

    // Bodies alone would fall apart: tie each to its nearest siblings, once
    // per pair, at the distance they stand apart now.
    const auto n = static_cast<int>(bones.size());
    // Pairs are kept with the smaller index first, so 3 to 1 and 1 to 3 count as the same tie.
    std::vector<std::pair<int, int>> tied;
    std::vector<std::pair<float, int>> near;
    for (int i = 0; i < n; ++i) {
        const zk::Vector3 at = bones[size_t(i)]->transform().position();
        near.clear();
        for (int j = 0; j < n; ++j)
            if (j != i)
                near.emplace_back((bones[size_t(j)]->transform().position() - at).magnitude(), j);
        // `links` limits what a bone picks, not what it ends up with. Bones at 0, 1 and 3 m with
        // one link: the first ties to the second, the second finds that pair done, the third ties
        // to the second, which now holds two springs.
        const auto count = std::min<size_t>(near.size(), size_t(std::max(links, 0)));
        // Pairs sort by distance, then by index, so equally near siblings are taken in child
        // order.
        std::partial_sort(near.begin(), near.begin() + std::ptrdiff_t(count), near.end());
        for (size_t k = 0; k < count; ++k) {
            const auto [distance, j] = near[k];
            const std::pair<int, int> pair{std::min(i, j), std::max(i, j)};
            // Bones at the same spot have no direction to push along; the skipped neighbour still
            // uses up one of the links.
            if (distance < 1e-6f || std::find(tied.begin(), tied.end(), pair) != tied.end())
                continue;
            tied.push_back(pair);
            auto* s = bones[size_t(i)]->gameObject().AddComponent<zk::SpringJoint>();
            // With both anchors at the body origins, the distance measured above is the spring's
            // rest length.
            s->SetAutoConfigureConnectedAnchor(false);
            s->SetAnchor({});
            s->SetConnectedAnchor({});
            s->SetMinDistance(distance);
            s->SetMaxDistance(distance);
            s->SetConnectedBody(bones[size_t(j)]);
        }
    }
    mostSprings_ = -1;  // counted again on the next gather
    Update();
}

void SoftBody::Start() {
    if (setUpOnStart) SetComponent();
}

zk::Vector3 SoftBody::MeanBonePosition() const {
    zk::Vector3 sum{};
    const int n = boneRoot ? boneRoot->childCount() : 0;
    for (int i = 0; i < n; ++i) sum += boneRoot->GetChild(i)->position();
    return n > 0 ? sum / float(n) : sum;
}

void SoftBody::GatherSprings() {
    const size_t before = springs_.size();
    springs_.clear();
    if (boneRoot) boneRoot->gameObject().GetComponentsInChildren<zk::SpringJoint>(springs_);
    // Compares sizes alone, so a rebuild that yields as many springs as before needs the -1 from
    // SetComponent to force a recount.
    if (springs_.size() == before && mostSprings_ >= 0) return;
    // The set changed: count again what bounds the springs.
    ends_.clear();
    for (zk::SpringJoint* s : springs_) {
        if (s->body()) ends_.push_back(s->body());
        if (s->connectedBody()) ends_.push_back(s->connectedBody());
    }
    // Sorting puts equal pointers side by side, so the length of a run is that body's spring
    // count. Springs A-B and B-C give A, B, B, C and a maximum of 2.
    std::sort(ends_.begin(), ends_.end());
    lightest_ = 0;
    mostSprings_ = 0;
    for (auto it = ends_.begin(); it != ends_.end();) {
        const auto next = std::upper_bound(it, ends_.end(), *it);
        mostSprings_ = std::max(mostSprings_, int(next - it));
        // Zero means no moving body found yet; kinematic bodies are left out because springs do
        // not accelerate them.
        if (!(*it)->isKinematic() && (lightest_ == 0 || (*it)->mass() < lightest_))
            lightest_ = (*it)->mass();
        it = next;
    }
}

// Stepped explicitly, a bone of mass m on n springs of stiffness k is stable
// while 2 n k / m dt^2 < 4 and 2 n c / m dt < 2; a quarter and a half of those
// leave room for bones pushed together by contacts.
float SoftBody::MaxStableSpring() const {
    const float dt = zk::Time::fixedDeltaTime();
    if (mostSprings_ <= 0 || lightest_ <= 0 || dt <= 0) return spring;
    // Lightest bone 0.5 kg, six springs, 0.02 s step: 0.25 / (6 * 0.0004) is about 104 N/m, so the
    // default 400 is cut to that.
    return 0.5f * lightest_ / (float(mostSprings_) * dt * dt);
}

float SoftBody::MaxStableDamper() const {
    const float dt = zk::Time::fixedDeltaTime();
    if (mostSprings_ <= 0 || lightest_ <= 0 || dt <= 0) return damper;
    // The same figures give 0.25 / (6 * 0.02), about 2.08, so the default damper of 2 passes
    // unchanged.
    return 0.5f * lightest_ / (float(mostSprings_) * dt);
}

void SoftBody::Update() {
    if (center) center->SetPosition(MeanBonePosition());
    GatherSprings();
    const float k = std::clamp(spring, 0.0f, MaxStableSpring());
    const float c = std::clamp(damper, 0.0f, MaxStableDamper());
    for (zk::SpringJoint* s : springs_) {
        // Writes on a difference, so joints already at the wanted value are left alone.
        if (s->spring() != k) s->SetSpring(k);
        if (s->damper() != c) s->SetDamper(c);
    }
}

}  // namespace zarvik
