/*
 * Owns the root objects and the systems and drives them through each frame. Tick advances the
 * clock, runs queued Starts, then as many fixed steps as the accumulated time holds, then Update,
 * LateUpdate and the queued destructions, with system hooks in between. Objects come in through
 * Adopt, which links a finished tree and then settles its active state; clones are built outside
 * the world first. Callbacks may enable, disable or destroy things while a pass runs, so list
 * entries are nulled in place, queues are swapped out before use, and state flags are set before
 * the callbacks they guard.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace zk {

namespace {
World* g_active = nullptr;
}

World::World() {
    // The newest world becomes the active one. Tick makes its own world active again, so with
    // several worlds Time follows the one being ticked.
    g_active = this;
    // Room for a crowded level's live components, so a pooled copy switched
    // on in a step (a splatter on a cut) does not grow a list there.
    for (auto& list : lists_) list.reserve(kListsReserved);
    startQueue_.reserve(kListsReserved);
    startRunning_.reserve(kListsReserved);
}

World::~World() {
    // Components clear their references in OnDestroy, and some of them talk to
    // systems there, so the scene goes first and the systems last.
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    startQueue_.clear();
    destroyQueue_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (g_active == this) g_active = nullptr;
}

World* World::active() {
    return g_active;
}
void World::MakeActive() {
    g_active = this;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

void World::EnterWorld(GameObject& go) {
    go.world_ = this;
    // The whole subtree starts as inactive; Adopt then works out the real state from the parent's.
    go.activeInHierarchy_ = false;
    for (auto& child : go.children_) EnterWorld(*child);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> root, Transform* parent) {
    GameObject* raw = root.get();
    GameObject* p = parent ? &parent->gameObject() : nullptr;
    if (p && p->world_ != this) {
        Log::Error("[World.Adopt] parent belongs to another world");
        // The object is still taken in, as a root of this world, instead of being lost.
        p = nullptr;
    }
    EnterWorld(*raw);
    raw->parent_ = p;
    (p ? p->children_ : roots_).push_back(std::move(root));
    // A pose cached before adoption was worked out without this parent.
    raw->transform_.MarkDirty();
    // Comes last, so whatever it triggers sees the tree already linked in its final place. A root
    // counts as having an active parent.
    raw->RefreshActive(p ? p->activeInHierarchy_ : true);
    return raw;
}

std::unique_ptr<GameObject> World::CloneTree(const GameObject& src, CloneContext& ctx,
                                             ClonePairs& pairs) {
    // First of two passes: builds the objects and default components and records each original
    // with its copy in ctx.map. Field values are left to the caller, because a field may refer to
    // something later in the tree that has no copy yet.
    auto dst = std::make_unique<GameObject>(src.name());
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    if (!src.activeSelf()) dst->SetActive(false);
    const Transform& st = src.transform();
    dst->transform().SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
    dst->transform().SetLocalScale(st.localScale());
    ctx.map[&src] = dst.get();
    ctx.map[&src.transform()] = &dst->transform();
    for (auto& c : src.components()) {
        // Types without a create function are left out of the copy and get no entry in the map.
        if (!c->type().create) continue;
        std::unique_ptr<Component> copy(c->type().create());
        if (!c->enabled()) copy->SetEnabled(false);
        ctx.map[c.get()] = copy.get();
        pairs.push_back({c.get(), copy.get()});
        dst->AttachComponent(std::move(copy));
    }
    for (auto& child : src.children()) {
        auto cc = CloneTree(*child, ctx, pairs);
        cc->parent_ = dst.get();
        cc->activeInHierarchy_ = cc->activeSelf_ && dst->activeInHierarchy_;
        dst->children_.push_back(std::move(cc));
    }
    return dst;
}

GameObject* World::InstantiateWith(const GameObject& original, Transform* parent,
                                   CloneContext& ctx) {
    ClonePairs pairs;
    auto copy = CloneTree(original, ctx, pairs);
    // Second pass: the map now covers the whole tree, so references inside it can be pointed at
    // the copies.
    for (auto& [src, dst] : pairs) dst->type().fields.Copy(dst, src, ctx);
    // Without a parent the copy keeps the original's world pose: an original at local x = 2 but
    // world x = 5 appears at 5. With a parent, the copied local pose applies under that parent.
    if (!parent) {
        copy->transform().SetPositionAndRotation(original.transform().position(),
                                                 original.transform().rotation());
    }
    return Adopt(std::move(copy), parent);
}

std::unique_ptr<GameObject> World::CloneDetached(const GameObject& original) {
    CloneContext ctx;
    ClonePairs pairs;
    auto copy = CloneTree(original, ctx, pairs);
    for (auto& [src, dst] : pairs) dst->type().fields.Copy(dst, src, ctx);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    CloneContext ctx;
    return InstantiateWith(original, parent, ctx);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    GameObject* go = Instantiate(original, parent);
    // Applied after adoption, so anything that runs during Adopt still sees the copied pose.
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

GameObject* World::Find(std::string_view rootName) const {
    for (auto& r : roots_)
        if (r->name() == rootName) return r.get();
    return nullptr;
}

// ---- Lifecycle ---------------------------------------------------------------

void World::ActivateComponent(Component& c) {
    // Takes a component from new to running: Awake once, even if it is disabled, then OnEnable at
    // each switch-on, then the start queue, or the dispatch lists if Start has already run.
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!c.owner_->activeInHierarchy_) return;  // Awake deactivated its object
    }
    if (!c.enabled_ || c.live_) return;
    // Set before OnEnable, so a nested activation returns at the check above and a disable from
    // inside OnEnable takes effect.
    c.live_ = true;
    c.OnEnable();
    if (!c.live_) return;
    if (!c.started_) {
        // A component switched off and on again before its Start is still waiting in the queue and
        // must not be added twice.
        if (!c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    } else {
        AddToLists(c);
    }
}

void World::DeactivateComponent(Component& c) {
    if (!c.live_) return;
    // Lowered before OnDisable, so a second deactivation from inside that callback does nothing.
    c.live_ = false;
    RemoveFromLists(c);
    c.OnDisable();
}

void World::AddToLists(Component& c) {
    uint32_t mask = c.type().callbacks;
    for (int i = 0; i < 3; ++i) {
        // Bit i of the mask stands for list i: mask 5 (binary 101) joins lists 0 and 2. A slot of
        // 0 or more means the component is already listed, so a repeated call adds nothing.
        if (!(mask & (1u << i)) || c.slot_[i] >= 0) continue;
        c.slot_[i] = static_cast<int32_t>(lists_[i].size());
        lists_[i].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int i = 0; i < 3; ++i) {
        if (c.slot_[i] < 0) continue;
        // Nulled, not erased: Dispatch may be walking this list by index, and erasing would shift
        // entries and make their stored slots wrong. Dispatch closes the gaps after its pass.
        lists_[i][c.slot_[i]] = nullptr;
        c.slot_[i] = -1;
        listDirty_[i] = true;
    }
}

void World::Dispatch(List list) {
    auto& v = lists_[list];
    // Components enabled during the pass join at the end and run next time.
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        // Read afresh by index each time, since a callback may null a later entry or grow the list
        // and move its storage.
        Component* c = v[i];
        if (!c) continue;
        switch (list) {
            case kFixed:
                c->FixedUpdate();
                break;
            case kUpdate:
                c->Update();
                break;
            case kLate:
                c->LateUpdate();
                break;
        }
    }
    if (!listDirty_[list]) return;
    // Closes the gaps in order and corrects each stored slot: {A, null, C} becomes {A, C}, and C's
    // slot goes from 2 to 1. This covers entries added during the pass too.
    size_t w = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[i]->slot_[list] = static_cast<int32_t>(w);
        v[w++] = v[i];
    }
    v.resize(w);
    listDirty_[list] = false;
}

void World::RunPendingStarts() {
    // A Start that asks for the pass again is already in it: what it
    // queued starts in a later round of this loop.
    if (startingNow_) return;
    startingNow_ = true;
    // Start may enable more components; they start in the same pass. The
    // two lists trade places and keep their room, so a copy made in a step
    // does not allocate the queue as well.
    for (size_t guard = 0; !startQueue_.empty() && guard < 64; ++guard) {
        // The limit of 64 rounds keeps Starts that go on enabling new components from hanging the
        // frame; what is left stays in startQueue_ for the next pass.
        std::vector<Ref<Component>>& queue = startRunning_;
        queue.clear();
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            // Lowered before the test below, so a component disabled while it waited can be queued
            // again when it is next enabled.
            c->startQueued_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            c->Start();
            // Listed only now, so Start comes before the component's first update callback. A
            // Start that disabled its own component keeps it out.
            if (c->live_) AddToLists(*c);
        }
    }
    startRunning_.clear();
    startingNow_ = false;
}

void World::FixedStep(float dt) {
    clock_.inFixedTimeStep = true;
    // Advanced before the hooks and FixedUpdate, which therefore see the time at the end of this
    // step.
    clock_.fixedTime += static_cast<double>(dt);
    ++clock_.fixedStepCount;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStepBegin();
    Dispatch(kFixed);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(dt);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStepEnd();
    clock_.inFixedTimeStep = false;
}

void World::Tick(double unscaledDt) {
    MakeActive();
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = static_cast<float>(unscaledDt);
    c.unscaledTime += unscaledDt;
    // Clamped before scaling: a 0.5 s frame with a maximum of 0.1 and a scale of 2 gives 0.2. The
    // clamp also bounds how many fixed steps a long hitch can ask for.
    c.deltaTime = std::min(c.unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
    c.time += static_cast<double>(c.deltaTime);

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFrameBegin();
    RunPendingStarts();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnBeforeFixedSteps();

    c.accumulator += static_cast<double>(c.deltaTime);
    const double step = static_cast<double>(c.fixedDeltaTime);
    // The tolerance absorbs rounding so 1/60 s frames give 10 steps of 1/200 s
    // every 3 frames instead of drifting by one.
    while (step > 0 && c.accumulator + 1e-7 >= step) {
        // With 1/60 s frames and a 0.005 s step, the first frame runs 3 steps and leaves 0.00167,
        // the second runs 3 and leaves 0.00333, and the third reaches 0.02 and runs 4.
        c.accumulator -= step;
        FixedStep(c.fixedDeltaTime);
    }
    // The tolerance can admit a step slightly larger than what had accumulated; the tiny negative
    // rest is dropped.
    if (c.accumulator < 0) c.accumulator = 0;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnPreUpdate();
    Dispatch(kUpdate);
    Dispatch(kLate);
    // Runs after both passes, so an object whose destruction was queued in Update still gets this
    // frame's LateUpdate.
    ProcessDestroyQueue();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnPostLateUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFrameEnd();
}

// ---- Destruction -------------------------------------------------------------

void World::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // A repeated request for the same object is dropped. Components carry no such flag here,
        // so one may be queued twice; the Ref check in ProcessDestroyQueue covers the second
        // entry.
        if (go->destroyRequested_) return;
        go->destroyRequested_ = true;
    }
    destroyQueue_.push_back(object);
}

void World::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        // Swapped out first, because destroy callbacks may queue more. Those requests run in the
        // next round of this loop, within the same frame.
        queue.swap(destroyQueue_);
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyImmediate(o);
    }
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    }
}

void World::CallDestroyCallbacks(GameObject& go) {
    // Runs the callbacks for the whole tree, parents before children, before DestroyObjectNow
    // frees any of it, so an OnDestroy can still reach other parts of the tree. Loops go by index
    // because a callback may add to these lists.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        // Marked first, so OnDisable can tell a destruction from a disable.
        c.destroyed_ = true;
        DeactivateComponent(c);
        // Only components that had Awake get OnDestroy, so the two stay paired.
        if (c.awoken_) c.OnDestroy();
    }
    for (size_t i = 0; i < go.children_.size(); ++i) CallDestroyCallbacks(*go.children_[i]);
}

void World::DestroyObjectNow(GameObject& go) {
    go.destroyRequested_ = true;
    CallDestroyCallbacks(go);
    auto& from = go.parent_ ? go.parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(),
                           [&go](const std::unique_ptr<GameObject>& p) { return p.get() == &go; });
    // An object in neither list, such as a detached root, is not owned here; it has had its
    // callbacks but is not freed.
    if (it == from.end()) return;
    // Taken out of the list before it is freed, so destructors never run while the list is being
    // changed.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    from.erase(it);
    doomed.reset();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Marked first, so a destroy call on the same component from its own OnDisable or OnDestroy
    // returns at the check above.
    c.destroyed_ = true;
    DeactivateComponent(c);
    if (c.awoken_) c.OnDestroy();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Erasing frees the component, so c must not be used after this.
    if (it != list.end()) list.erase(it);
}

}  // namespace zk
