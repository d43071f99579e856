/*
 * Treats the local pose as the source and derives the world pose from it on demand. Local setters
 * store their value and call MarkDirty, which flags the subtree; world getters go through
 * UpdateWorld, which brings the parents up to date first. World-space setters turn their argument
 * into a local pose through the parent's current one, so a later move of the parent carries the
 * child along. The hierarchy calls work on the child lists held by GameObject and World.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace zk {

void Transform::MarkDirty() {
    dirty_ = true;
    hasChanged = true;
    // A child that is already dirty and changed heads a subtree that is all
    // dirty and changed: its world pose can only be brought up to date
    // through its own, which would have cleaned it. Skipping it keeps the
    // physics write-back (parents first, down a ragdoll's nested bones)
    // linear instead of walking every bone's subtree again.
    for (auto& child : owner_.children_) {
        Transform& t = child->transform_;
        if (!t.dirty_ || !t.hasChanged) t.MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const GameObject* p = owner_.parent_;
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        const Transform& pt = p->transform_;
        // Climbs until it meets a clean ancestor. The parent's cached fields may be read directly
        // only after this call.
        pt.UpdateWorld();
        worldPosition_ = pt.localToWorld_.MultiplyPoint3x4(localPosition_);
        // Normalised at each level so rounding does not build up down a deep chain.
        worldRotation_ = (pt.worldRotation_ * localRotation_).normalized();
        // Multiplied per axis: a local scale of (3, 1, 1) under a parent of (2, 1, 1) gives (6, 1,
        // 1).
        worldScale_ = Vector3::Scale(pt.worldScale_, localScale_);
    }
    if (!p) {
        localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    } else {
        localToWorld_ = p->transform_.localToWorld_ *
                        Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    }
    // Only the cache flag is lowered. hasChanged stays raised, so reading a pose does not hide the
    // move from systems that watch for it.
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::SetPosition(const Vector3& p) {
    const GameObject* parentObj = owner_.parent_;
    // Undoes the parent's whole matrix, scale included: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 becomes local x = 2.
    localPosition_ = parentObj ? parentObj->transform_.InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    const GameObject* parentObj = owner_.parent_;
    // World rotation is parent * local, so local is the parent's inverse * world, in that order.
    localRotation_ =
        (parentObj ? Quaternion::Inverse(parentObj->transform_.rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const GameObject* parentObj = owner_.parent_;
    if (parentObj) {
        localPosition_ = parentObj->transform_.InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parentObj->transform_.rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return localToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 d = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // was.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->owner_ : nullptr;
    if (np == owner_.parent_) return;
    // Starts at the new parent itself, so parenting an object to itself is refused as well as
    // parenting it to a descendant.
    for (GameObject* a = np; a; a = a->parent_)
        if (a == &owner_) return;  // would make a cycle
    // The world pose has to be read before the move; afterwards the same getters could answer
    // through the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    owner_.SetParentInternal(np, -1);
    if (worldPositionStays) {
        if (np) {
            Vector3 ps = np->transform_.lossyScale();
            // A parent axis of scale 0 cannot be divided out, so the local scale becomes 0 there.
            // Otherwise world scale 6 under a parent of 2 gives local 3.
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
        MarkDirty();
        SetPositionAndRotation(wp, wr);
    } else {
        // The local numbers are unchanged, but the world pose now follows another parent, so the
        // cached one is stale.
        MarkDirty();
    }
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
    // A root inside a world is looked up among the world's roots. A root outside any world has no
    // siblings: the search through its own children cannot match it, and the result is 0.
    const auto& list = owner_.parent_  ? owner_.parent_->children_
                       : owner_.world_ ? owner_.world_->roots_
                                       : owner_.children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    owner_.SetParentInternal(owner_.parent_, index);
}

void Transform::SetAsLastSibling() {
    owner_.SetParentInternal(owner_.parent_, 1 << 30);
}

Transform* Transform::root() const {
    const GameObject* o = &owner_;
    while (o->parent_) o = o->parent_;
    return const_cast<Transform*>(&o->transform_);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this object, so a transform counts as a child of itself.
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty and "." parts stay on the current node, so "./a//b" finds the same node as "a/b",
        // and an empty path returns this transform.
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (auto& child : cur->owner_.children_)
            if (child->name() == part) {
                // The first child with the name wins. If the rest of the path is missing below it,
                // a later sibling of the same name is not tried.
                next = &child->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

}  // namespace zk
