#pragma once
// A World is one running scene: it owns the root objects, runs the component
// lifecycle, the fixed-step accumulator and the engine systems, and defers
// destruction to the end of the frame.
//
// Order of one frame (Tick):
//   1. systems' OnFrameBegin
//   2. Start of components enabled since the last frame
//   3. fixed steps: for each step every FixedUpdate, then systems' OnFixedStep
//      (physics simulates and sends contact messages there)
//   4. systems' OnPreUpdate (input and UI events)
//   5. every Update, then every LateUpdate
//   6. deferred destruction
//   7. systems' OnPostLateUpdate (effects, rendering), then OnFrameEnd
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"

namespace zk {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that Time and other static views read. The newest World
    /// becomes active; destroying it clears the slot.
    static World* active();
    void MakeActive();

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Deep copy of a tree (which may live in this world or be an asset
    /// template). References inside the tree point into the copy. With a parent
    /// the copy keeps the original's local pose, otherwise its world pose.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    /// Copies the component's object and returns the corresponding component.
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        CloneContext ctx;
        InstantiateWith(component.gameObject(), parent, ctx);
        auto it = ctx.map.find(&component);
        return it == ctx.map.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// Copies a tree outside any world (asset templates), references remapped.
    static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
    /// Takes a tree built outside any world (the scene loader) into this one.
    GameObject* Adopt(std::unique_ptr<GameObject> root, Transform* parent = nullptr);

    /// Destroys a GameObject (with its subtree) or a Component at the end of the frame.
    void Destroy(Object* object);
    /// Destroys at once; for tools and tear-down. Avoid inside callbacks of the same tree.
    void DestroyImmediate(Object* object);

    std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
    /// First component of type T in scene order (roots in order, depth first).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    GameObject* Find(std::string_view rootName) const;

    Clock& clock() { return clock_; }
    /// 1, 2, 3, ... in the order of the calls in this world. Seeds taken from
    /// it depend only on what happened in this world, not on how many objects
    /// the process made before (assets, other worlds, registration).
    uint64_t NextSerial() { return ++serials_; }
    const Clock& clock() const { return clock_; }

    /// Runs one frame of unscaledDt seconds of real time.
    void Tick(double unscaledDt);
    /// Runs the pending Start calls now (Tick does it at the start of a frame).
    void RunPendingStarts();
    /// One fixed step of dt seconds: FixedUpdate everywhere, then the systems.
    void FixedStep(float dt);

    template <class S, class... Args>
    S* AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S* raw = s.get();
        raw->world_ = this;
        systems_.push_back({std::type_index(typeid(S)), std::move(s)});
        return raw;
    }
    template <class S>
    S* GetSystem() const {
        for (auto& e : systems_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
        for (auto& e : systems_)
            if (auto* s = dynamic_cast<S*>(e.system.get())) return s;
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum List { kFixed = 0, kUpdate = 1, kLate = 2 };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };

    using ClonePairs = std::vector<std::pair<const Component*, Component*>>;
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneContext& ctx,
                                                 ClonePairs& pairs);
    GameObject* InstantiateWith(const GameObject& original, Transform* parent, CloneContext& ctx);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void Dispatch(List list);
    void ProcessDestroyQueue();
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CallDestroyCallbacks(GameObject& go);
    void EnterWorld(GameObject& go);

    std::vector<std::unique_ptr<GameObject>> roots_;
    static constexpr size_t kListsReserved = 1024;
    std::vector<Component*> lists_[3];
    bool listDirty_[3] = {false, false, false};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startRunning_;  // the round being started
    bool startingNow_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<SystemEntry> systems_;
    Clock clock_;
    uint64_t serials_ = 0;
};

}  // namespace zk
