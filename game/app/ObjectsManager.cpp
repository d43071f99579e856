/*
 * Hands out pooled copies, with Place as the path behind the hand-outs. It initialises the pool if
 * needed, then GetItemInternal looks for a free copy under the name's root, then among the lent
 * ones, and makes a new one last. Place re-parents, poses and activates the copy and records the
 * peak use, which Warm later reads to make copies ahead. A copy's own active flag is the only
 * record of whether it is in use, and roots and peak_ are matched by index.
 */
#include "game/app/ObjectsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ObjectsManagerItem.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ObjectsManager)

namespace {
// Copies out on other parents at once: splatters on limbs, eyes, held drums.
constexpr size_t kLentReserved = 256;
}  // namespace

// Initialisation may already have happened, because a lookup or hand-out made before this call
// runs Init itself.
void ObjectsManager::OnEnable() {
    if (!init) Init();
}

void ObjectsManager::Init() {
    init = true;
    lent_.reserve(kLentReserved);
    zk::GameObject& pool = gameObject();
    // Collected first: moving them under their roots changes the child list.
    std::vector<zk::GameObject*> children;
    for (const auto& child : pool.children()) children.push_back(child.get());
    // Children are appended after the templates listed in the scene, so when two share a name
    // GetPrefab finds the listed one.
    for (zk::GameObject* child : children) {
        child->SetActive(false);
        prefabs.emplace_back(child);
    }
    for (const auto& entry : prefabs) {
        if (!entry) continue;
        zk::Transform* root = AddRoot(entry->name());
        if (root) entry->transform().SetParent(root, true);
    }
}

zk::Transform* ObjectsManager::AddRoot(std::string_view name) {
    zk::World* world = gameObject().world();
    if (!world) return nullptr;
    zk::GameObject* root = world->CreateGameObject(std::string(name), &transform());
    // A pool on a canvas hands out UI elements, which need a rectangle parent.
    if (gameObject().GetComponent<zk::RectTransform>()) root->AddComponent<zk::RectTransform>();
    zk::Transform& t = root->transform();
    t.SetLocalPosition(Vector3::zero());
    t.SetLocalScale(Vector3::one());
    // Sets the world rotation, unlike the local position and scale above, so a turned pool object
    // does not turn its roots.
    t.SetRotation(Quaternion::identity());
    roots.emplace_back(&t);
    // Grows together with roots; NoteInUse indexes peak_ by root without a check of its own.
    peak_.push_back(0);
    return &t;
}

zk::Transform* ObjectsManager::GetRoot(std::string_view name) const {
    for (const auto& root : roots)
        if (root && root->gameObject().name() == name) return root.get();
    return nullptr;
}

bool ObjectsManager::HasPrefab(std::string_view name) {
    if (!init) Init();
    return GetRoot(name) != nullptr;
}

zk::GameObject* ObjectsManager::GetPrefab(std::string_view name) {
    if (!init) Init();
    for (const auto& entry : prefabs)
        if (entry && entry->name() == name) return entry.get();
    return nullptr;
}

// Returns a copy that sits under its root and is normally still inactive, or null. An unknown name
// gives null silently; only a failed instantiation is logged.
zk::GameObject* ObjectsManager::GetItemInternal(std::string_view name) {
    zk::Transform* root = GetRoot(name);
    zk::GameObject* source = GetPrefab(name);
    if (!root || !source) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        zk::GameObject& child = root->GetChild(i)->gameObject();
        // The template lies inactive under the same root and must be skipped, or it would be
        // handed out and its changes would show up in later copies.
        if (!child.activeSelf() && &child != source) return &child;
    }
    if (zk::GameObject* back = Reclaim(source, root)) return back;
    zk::GameObject* copy = MakeCopy(*source, *root);
    if (!copy) zk::Log::Error(std::string(name));
    return copy;
}

zk::GameObject* ObjectsManager::MakeCopy(zk::GameObject& source, zk::Transform& root) {
    zk::World* world = gameObject().world();
    zk::GameObject* copy = world ? world->Instantiate(source, &root) : nullptr;
    if (!copy) return nullptr;
    auto* item = copy->GetComponent<ObjectsManagerItem>();
    // A template that already carries the mark passes it on to its copy, so a second one is added
    // only when it is missing.
    if (!item) item = copy->AddComponent<ObjectsManagerItem>();
    // The template recorded here is how Reclaim, CountCopies and RecallEffects recognise a copy
    // that is away from its root.
    item->Set(this, &source);
    return copy;
}

// Counts the root's children except the template, then the lent copies made from it. With three
// copies under the root, one of them active, and one active copy lent out, made is 4 and inUse is
// 2.
void ObjectsManager::CountCopies(size_t index, int& made, int& inUse) const {
    made = inUse = 0;
    const zk::Transform* root = roots[index].get();
    if (!root) return;
    const zk::GameObject* source = nullptr;
    for (const auto& entry : prefabs)
        if (entry && entry->name() == root->gameObject().name()) {
            source = entry.get();
            break;
        }
    for (int i = 0; i < root->childCount(); ++i) {
        const zk::GameObject& child = root->GetChild(i)->gameObject();
        if (&child == source) continue;
        ++made;
        inUse += child.activeSelf();
    }
    for (const auto& entry : lent_) {
        const zk::GameObject* item = entry.get();
        const auto* mark = item ? item->GetComponent<ObjectsManagerItem>() : nullptr;
        if (!mark || mark->prefab.get() != source) continue;
        ++made;
        inUse += item->activeSelf();
    }
}

int ObjectsManager::PeakInUse(std::string_view name) const {
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] && roots[i]->gameObject().name() == name && i < peak_.size()) return peak_[i];
    return 0;
}

// Only adds copies. With a peak of 12, a warm count of 8 and 9 copies made, wanted is 12 and three
// more are made. Copies in use count towards made.
void ObjectsManager::Warm() {
    if (!init) Init();
    zk::PhysicsSystem* physics = zk::PhysicsSystem::Of(gameObject().world());
    for (size_t i = 0; i < roots.size(); ++i) {
        zk::Transform* root = roots[i].get();
        // Only the first root of a name hands out copies.
        if (!root || GetRoot(root->gameObject().name()) != root) continue;
        zk::GameObject* source = GetPrefab(root->gameObject().name());
        if (!source) continue;
        int wanted = i < peak_.size() ? peak_[i] : 0;
        for (const PoolWarmth& w : warm)
            if (w.name == root->gameObject().name()) wanted = std::max(wanted, w.count);
        int made = 0, inUse = 0;
        CountCopies(i, made, inUse);
        for (; made < wanted; ++made) {
            zk::GameObject* copy = MakeCopy(*source, *root);
            if (!copy) break;
            if (physics) physics->PrepareInactive(*copy);
        }
    }
}

// Finds a free copy and compacts lent_ in the same pass. For a list of a free match, a destroyed
// entry and a busy copy, the match is returned, the destroyed entry is dropped and the busy copy
// moves to the front as the only one left.
zk::GameObject* ObjectsManager::Reclaim(const zk::GameObject* source, zk::Transform* root) {
    zk::GameObject* found = nullptr;
    size_t kept = 0;
    for (size_t i = 0; i < lent_.size(); ++i) {
        zk::GameObject* item = lent_[i].get();
        if (!item) continue;  // destroyed with the parent it was lent to
        auto* mark = item->GetComponent<ObjectsManagerItem>();
        // Only the first match is taken; later ones stay listed for the next requests.
        const bool free = !found && !item->activeSelf() && mark && mark->prefab.get() == source;
        if (free) {
            found = item;
            continue;
        }
        lent_[kept++] = lent_[i];
    }
    lent_.resize(kept);
    // Keeps its world pose, as a copy reused under its root is placed where it was last.
    if (found) found->transform().SetParent(root, true);
    return found;
}

void ObjectsManager::Lend(zk::GameObject& item) {
    // Once in the list: a copy its user put back under the root itself (a
    // thrown drum) and lent again must not be listed twice.
    for (const auto& entry : lent_)
        if (entry.get() == &item) return;
    lent_.emplace_back(&item);
}

zk::GameObject* ObjectsManager::GetItem(std::string_view name) {
    return Place(name, nullptr, nullptr, nullptr, Space::World, true);
}

zk::GameObject* ObjectsManager::SetLocal(std::string_view name, const Vector3& pos,
                                         const Quaternion& rot) {
    return Place(name, nullptr, &pos, &rot, Space::Local, true);
}

// A null parent leaves the copy under its root, and a null position or rotation leaves that part
// of its pose as it was.
zk::GameObject* ObjectsManager::Place(std::string_view name, zk::Transform* parent,
                                      const Vector3* position, const Quaternion* rotation,
                                      Space space, bool activate) {
    if (!init) Init();
    zk::GameObject* item = GetItemInternal(name);
    if (!item) return nullptr;
    zk::Transform& t = item->transform();
    if (parent && t.parent() != parent) {
        zk::Transform* root = GetRoot(name);
        // Tested before the move, since SetParent changes the parent. Without the entry in lent_
        // the pool could not find the copy again.
        if (t.parent() == root) Lend(*item);
        t.SetParent(parent, true);
    }
    // The pose is applied after re-parenting, so local values are relative to the new parent.
    if (space == Space::Local) {
        if (position) t.SetLocalPosition(*position);
        if (rotation) t.SetLocalRotation(*rotation);
    } else {
        if (position) t.SetPosition(*position);
        if (rotation) t.SetRotation(*rotation);
    }
    if (activate) item->SetActive(true);
    // Comes after activation so that this copy is counted; one placed inactive does not raise the
    // peak.
    NoteInUse(name);
    return item;
}

// Recounts on each hand-out instead of keeping a running number, because copies are also freed by
// plain deactivation or destroyed with a parent, without the pool being told.
void ObjectsManager::NoteInUse(std::string_view name) {
    for (size_t i = 0; i < roots.size(); ++i) {
        if (!roots[i] || roots[i]->gameObject().name() != name) continue;
        int made = 0, inUse = 0;
        CountCopies(i, made, inUse);
        peak_[i] = std::max(peak_[i], inUse);
        return;
    }
}

// Deactivating is the whole release. A lent copy stays under its current parent until Reclaim or
// RecallEffects brings it back.
void ObjectsManager::ReleaseItem(zk::GameObject* item) {
    if (item) item->SetActive(false);
}

void ObjectsManager::RecallEffects() {
    size_t kept = 0;
    for (size_t i = 0; i < lent_.size(); ++i) {
        zk::GameObject* item = lent_[i].get();
        if (!item) continue;
        auto* mark = item->GetComponent<ObjectsManagerItem>();
        zk::Transform* root = mark && mark->prefab ? GetRoot(mark->prefab->name()) : nullptr;
        // Copies without a particle system stay lent and keep their state, as do those whose
        // template or root is gone.
        if (!root || !item->GetComponent<zk::ParticleSystem>()) {
            lent_[kept++] = lent_[i];
            continue;
        }
        item->SetActive(false);
        item->transform().SetParent(root, true);
    }
    lent_.resize(kept);
    for (const auto& root : roots) {
        if (!root) continue;
        for (int i = 0; i < root->childCount(); ++i) {
            zk::GameObject& item = root->GetChild(i)->gameObject();
            if (item.activeSelf() && item.GetComponent<zk::ParticleSystem>()) item.SetActive(false);
        }
    }
}

// Reaches only the roots' children; copies lent to another parent keep their state.
void ObjectsManager::ReleaseAll() {
    for (const auto& root : roots) {
        if (!root) continue;
        for (int i = 0; i < root->childCount(); ++i)
            root->GetChild(i)->gameObject().SetActive(false);
    }
}

}  // namespace zarvik
