#pragma once
// A node of the scene: a name, tag and layer, an own active flag, a
// Transform, ordered children and components. Objects either live in a World
// (and receive lifecycle calls) or outside any world, as asset templates.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

namespace zk {

class World;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    /// Keeps the transform's name in step, as lookups by name go through either.
    void SetName(std::string name);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World* world() const { return world_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// True when this object and every ancestor is active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    /// Moves on whenever an object anywhere changes parent: what a cache of
    /// tree shapes (which root is above what) checks before it is trusted.
    static std::uint64_t ReparentCount() { return reparents_; }
    std::span<const std::unique_ptr<GameObject>> children() const { return children_; }
    /// Room for `extra` more children than it has, for an object that takes
    /// children during play (a limb its splatter), where growing the list
    /// would allocate in the middle of a step.
    void ReserveChildren(size_t extra) { children_.reserve(children_.size() + extra); }
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Takes ownership of a tree as the last child. In a world this runs the
    /// lifecycle of the new subtree; outside one it only wires it.
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);

    /// Adds a component made elsewhere (the type registry, the loader).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    /// This object first, then descendants depth first; inactive subtrees are
    /// skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// True once Destroy has been requested (the object still exists until the
    /// end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;

    void SetParentInternal(GameObject* newParent, int siblingIndex);
    void RefreshActive(bool parentActive);
    void RecomputeActiveDetached(bool parentActive);

    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    static inline std::uint64_t reparents_ = 0;
};

}  // namespace zk

namespace zk::detail {

template <class T>
void ResolveRef(void* field, GameObject* target, int index) {
    auto& ref = *static_cast<Ref<T>*>(field);
    ref = nullptr;
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        ref = target;
    } else if constexpr (std::is_same_v<T, Transform>) {
        ref = &target->transform();
    } else {
        std::vector<T*> found;
        target->GetComponents<T>(found);
        if (index >= 0 && index < static_cast<int>(found.size())) ref = found[index];
    }
}

template <class T>
int RefTargetId(const T* target, const SaveContext& ctx, int& index) {
    const GameObject* go;
    index = 0;
    if constexpr (std::is_same_v<T, GameObject>) {
        go = target;
    } else if constexpr (std::is_same_v<T, Transform>) {
        go = &target->gameObject();
    } else {
        go = &target->gameObject();
        std::vector<T*> found;
        go->GetComponents<T>(found);
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i] == target) index = static_cast<int>(i);
    }
    auto it = ctx.ids.find(go);
    return it == ctx.ids.end() ? -1 : it->second;
}

}  // namespace zk::detail
