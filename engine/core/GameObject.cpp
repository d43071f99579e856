/*
 * Builds and reshapes the object tree, keeping each node's cached active state equal to its own
 * flag combined with its parent's. Changes to that state walk down the tree, and inside a world
 * they also activate or deactivate components on the way. Nodes are owned through unique_ptr
 * lists, so reparenting moves a pointer between a parent's children and the world's roots.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace zk {

GameObject::GameObject(std::string name) : transform_(*this) {
    SetName(std::move(name));
    activeInHierarchy_ = true;
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it points to.
    children_.clear();
    components_.clear();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // The owner and the list entry are in place before activation, so callbacks can already reach
    // the object.
    if (world_ && activeInHierarchy_) world_->ActivateComponent(*raw);
    return raw;
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    if (world_) return world_->Adopt(std::move(child), &transform_);
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->RecomputeActiveDetached(activeInHierarchy_);
    raw->transform_.MarkDirty();
    return raw;
}

void GameObject::RecomputeActiveDetached(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& child : children_) child->RecomputeActiveDetached(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Descendants depend only on the combined state, so the walk ends if it is unchanged: enabling
    // a child under an inactive parent still gives false.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (world_) {
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (activeInHierarchy_ != now) return;  // a callback flipped us back
            Component& c = *components_[i];
            if (now)
                world_->ActivateComponent(c);
            else
                world_->DeactivateComponent(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (activeInHierarchy_ != now) return;
        children_[i]->RefreshActive(now);
    }
}

void GameObject::SetName(std::string name) {
    // Copies the name first, because the next call moves it away.
    transform_.Object::SetName(name);
    Object::SetName(std::move(name));
}

void GameObject::SetParentInternal(GameObject* newParent, int siblingIndex) {
    // A tree outside any world is owned by whoever built it; its root stays put.
    if ((!parent_ || !newParent) && !world_) return;
    if (newParent && newParent->world_ != world_) return;
    // The first guard ensures world_ is set whenever either list is the roots.
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const std::unique_ptr<GameObject>& p) {
        return p.get() == this;
    });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : world_->roots_;
    // Counted after removal: moving A in A, B, C to index 1 gives B, A, C. Negative or too large
    // indices append.
    size_t index =
        siblingIndex < 0 ? to.size() : std::min(static_cast<size_t>(siblingIndex), to.size());
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    // Reordering under the same parent skips this. parent_ is updated before RefreshActive, whose
    // callbacks may read it.
    if (newParent != parent_) {
        parent_ = newParent;
        ++reparents_;
        RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    }
}

}  // namespace zk
