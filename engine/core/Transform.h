#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// the parent, and the world pose derived from them. The world pose is cached
// and recomputed lazily; any change marks the subtree dirty and raises
// hasChanged on every transform whose world pose moved, so systems that
// mirror poses elsewhere (physics) can tell a teleport from their own write.
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"

namespace zk {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const {
        return localToWorldMatrix().MultiplyPoint3x4(p);
    }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotation only; length kept.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    /// Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const {
        return localToWorldMatrix().MultiplyVector(v);
    }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Quaternion& worldDelta) { SetRotation(worldDelta * rotation()); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    // Hierarchy (stored on the GameObject; these are views of it).
    Transform* parent() const;
    /// Re-parents. With worldPositionStays the world pose is kept, otherwise
    /// the local pose is kept. A null parent makes the object a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform& ancestor) const;
    /// Direct child by name; a slash-separated path descends.
    Transform* Find(std::string_view path) const;

    /// Raised on this transform and everything below it whenever its pose
    /// changes; whoever lowers it lowers it for a whole subtree.
    bool hasChanged = false;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;

    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable Matrix4x4 localToWorld_{};
};

}  // namespace zk
