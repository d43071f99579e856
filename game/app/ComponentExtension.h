#pragma once
// One-line operations on a scene component, its object and its transform:
// fetching components in a subtree, adding missing ones, tags and layers,
// and setting or adding single coordinates of positions, rotations and
// scales. Built on the engine core's scene graph. Every operation takes a
// component, a transform or a game object (ComponentTarget); none may be null.
// Euler angles are degrees applied about z, then x, then y.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace zarvik {

/// What the helpers act on: the object of a component or of a transform, or
/// the object itself.
class ComponentTarget {
public:
    ComponentTarget(const zk::Component* component) : object_(&component->gameObject()) {}
    ComponentTarget(const zk::Transform* transform) : object_(&transform->gameObject()) {}
    ComponentTarget(zk::GameObject* object) : object_(object) {}

    zk::GameObject& gameObject() const { return *object_; }
    zk::Transform& transform() const { return object_->transform(); }

private:
    zk::GameObject* object_;
};

class ComponentExtension {
public:
    using Vector3 = zk::Vector3;
    using Quaternion = zk::Quaternion;

    // Lookups and structure.
    static void SetActive(ComponentTarget c, bool active) { c.gameObject().SetActive(active); }

    template <class T>
    static bool Has(ComponentTarget c) {
        return c.gameObject().GetComponent<T>() != nullptr;
    }
    template <class T>
    static T* Add(ComponentTarget c) {
        return c.gameObject().AddComponent<T>();
    }
    /// The object's T, added first when missing.
    template <class T>
    static T* TryAdd(ComponentTarget c) {
        T* found = c.gameObject().GetComponent<T>();
        return found ? found : c.gameObject().AddComponent<T>();
    }
    /// The T on the object itself (active or not); otherwise the first T among
    /// its descendants, depth first, skipping inactive objects unless
    /// `includeInactive`.
    template <class T>
    static T* Get(ComponentTarget c, bool includeInactive = false) {
        zk::GameObject& object = c.gameObject();
        if (T* own = object.GetComponent<T>()) return own;
        for (const auto& child : object.children())
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    /// Every T on the object and its descendants, depth first.
    template <class T>
    static std::vector<T*> Gets(ComponentTarget c, bool includeInactive = false) {
        return c.gameObject().GetComponentsInChildren<T>(includeInactive);
    }
    template <class T, class Action>
    static void ForEach(ComponentTarget c, Action&& action, bool includeInactive = false) {
        for (T* each : Gets<T>(c, includeInactive)) action(each);
    }
    /// The T of the descendant at the slash-separated `path` of child names.
    /// No such descendant: null, silently; one without a T: null and an error.
    template <class T>
    static T* Find(ComponentTarget c, std::string_view path) {
        zk::Transform* found = c.transform().Find(path);
        if (!found) return nullptr;
        T* result = nullptr;
        if constexpr (std::is_same_v<T, zk::Transform>) {
            result = found;
        } else if constexpr (std::is_same_v<T, zk::GameObject>) {
            result = &found->gameObject();
        } else {
            result = found->gameObject().GetComponent<T>();
        }
        if (!result) LogFindError(TypeName<T>(), path);
        return result;
    }
    static void SetTagRecursive(ComponentTarget c, const std::string& tag);
    static void SetLayerRecursive(ComponentTarget c, int layer);
    /// In a world: deferred destruction, children front to back. Outside any
    /// world (templates, tools): at once, back to front.
    static void DestroyAllChildren(ComponentTarget c);
    /// Child names from below `root` down to the object, joined by "/";
    /// `root`'s own name when the object is `root`; up to the top of the
    /// hierarchy when `root` is not an ancestor.
    static std::string GetRelativePath(ComponentTarget c, ComponentTarget root);

    // Reset and read.
    static void ResetPos(ComponentTarget c) { c.transform().SetPosition(Vector3::zero()); }
    static void ResetLPos(ComponentTarget c) { c.transform().SetLocalPosition(Vector3::zero()); }
    static void ResetRot(ComponentTarget c) { c.transform().SetRotation(Quaternion::identity()); }
    static void ResetLRot(ComponentTarget c) {
        c.transform().SetLocalRotation(Quaternion::identity());
    }
    static void ResetLScale(ComponentTarget c) { c.transform().SetLocalScale(Vector3::one()); }
    static Vector3 GetLPos(ComponentTarget c) { return c.transform().localPosition(); }
    static Quaternion GetLRot(ComponentTarget c) { return c.transform().localRotation(); }

    // World position (metres).
    static void SetPos(ComponentTarget c, const Vector3& xyz) { c.transform().SetPosition(xyz); }
    static void SetPos(ComponentTarget c, float x, float y, float z) { SetPos(c, {x, y, z}); }
    /// Takes the world position of `other`.
    static void SetPos(ComponentTarget c, ComponentTarget other) {
        SetPos(c, other.transform().position());
    }
    static void SetPosX(ComponentTarget c, float x);
    static void SetPosY(ComponentTarget c, float y);
    static void SetPosZ(ComponentTarget c, float z);
    static void SetPosXY(ComponentTarget c, float x, float y);
    static void SetPosXZ(ComponentTarget c, float x, float z);
    static void SetPosYZ(ComponentTarget c, float y, float z);
    static void SetPosX(ComponentTarget c, const Vector3& v) { SetPosX(c, v.x); }
    static void SetPosY(ComponentTarget c, const Vector3& v) { SetPosY(c, v.y); }
    static void SetPosZ(ComponentTarget c, const Vector3& v) { SetPosZ(c, v.z); }
    static void SetPosXY(ComponentTarget c, const Vector3& v) { SetPosXY(c, v.x, v.y); }
    static void SetPosXZ(ComponentTarget c, const Vector3& v) { SetPosXZ(c, v.x, v.z); }
    static void SetPosYZ(ComponentTarget c, const Vector3& v) { SetPosYZ(c, v.y, v.z); }
    static void AddPos(ComponentTarget c, const Vector3& xyz);
    static void AddPos(ComponentTarget c, float x, float y, float z) { AddPos(c, {x, y, z}); }
    static void AddPosX(ComponentTarget c, float x) { AddPos(c, {x, 0, 0}); }
    static void AddPosY(ComponentTarget c, float y) { AddPos(c, {0, y, 0}); }
    static void AddPosZ(ComponentTarget c, float z) { AddPos(c, {0, 0, z}); }
    static void AddPosXY(ComponentTarget c, float x, float y) { AddPos(c, {x, y, 0}); }
    static void AddPosX(ComponentTarget c, const Vector3& v) { AddPosX(c, v.x); }
    static void AddPosY(ComponentTarget c, const Vector3& v) { AddPosY(c, v.y); }
    static void AddPosZ(ComponentTarget c, const Vector3& v) { AddPosZ(c, v.z); }
    static void AddPosXY(ComponentTarget c, const Vector3& v) { AddPosXY(c, v.x, v.y); }

    // Local position (metres, in the parent's space).
    static void SetLPos(ComponentTarget c, const Vector3& xyz) {
        c.transform().SetLocalPosition(xyz);
    }
    static void SetLPos(ComponentTarget c, float x, float y, float z) { SetLPos(c, {x, y, z}); }
    static void SetLPosX(ComponentTarget c, float x);
    static void SetLPosY(ComponentTarget c, float y);
    static void SetLPosZ(ComponentTarget c, float z);
    static void SetLPosXY(ComponentTarget c, float x, float y);
    static void SetLPosXZ(ComponentTarget c, float x, float z);
    static void SetLPosYZ(ComponentTarget c, float y, float z);
    static void SetLPosX(ComponentTarget c, const Vector3& v) { SetLPosX(c, v.x); }
    static void SetLPosY(ComponentTarget c, const Vector3& v) { SetLPosY(c, v.y); }
    static void SetLPosZ(ComponentTarget c, const Vector3& v) { SetLPosZ(c, v.z); }
    static void SetLPosXY(ComponentTarget c, const Vector3& v) { SetLPosXY(c, v.x, v.y); }
    static void SetLPosXZ(ComponentTarget c, const Vector3& v) { SetLPosXZ(c, v.x, v.z); }
    static void SetLPosYZ(ComponentTarget c, const Vector3& v) { SetLPosYZ(c, v.y, v.z); }
    static void AddLPos(ComponentTarget c, const Vector3& xyz);
    static void AddLPos(ComponentTarget c, float x, float y, float z) { AddLPos(c, {x, y, z}); }
    static void AddLPosX(ComponentTarget c, float x) { AddLPos(c, {x, 0, 0}); }
    static void AddLPosY(ComponentTarget c, float y) { AddLPos(c, {0, y, 0}); }
    static void AddLPosZ(ComponentTarget c, float z) { AddLPos(c, {0, 0, z}); }

    // Local scale.
    static void SetLScale(ComponentTarget c, const Vector3& xyz) {
        c.transform().SetLocalScale(xyz);
    }
    static void SetLScale(ComponentTarget c, float x, float y, float z) { SetLScale(c, {x, y, z}); }
    /// Uniform scale (value, value, value).
    static void SetLScale(ComponentTarget c, float value) { SetLScale(c, {value, value, value}); }
    static void SetLScaleX(ComponentTarget c, float x);
    static void SetLScaleY(ComponentTarget c, float y);
    static void SetLScaleZ(ComponentTarget c, float z);
    static void SetLScaleXY(ComponentTarget c, float x, float y);
    /// x and y both `xy`, z kept.
    static void SetLScaleXY(ComponentTarget c, float xy) { SetLScaleXY(c, xy, xy); }

    // Rotation; Euler angles in degrees.
    static void SetRot(ComponentTarget c, const Quaternion& q) { c.transform().SetRotation(q); }
    static void SetLRot(ComponentTarget c, const Quaternion& q) {
        c.transform().SetLocalRotation(q);
    }
    static void SetRot(ComponentTarget c, float x, float y, float z) {
        SetRot(c, Quaternion::Euler(x, y, z));
    }
    static void SetLRot(ComponentTarget c, float x, float y, float z) {
        SetLRot(c, Quaternion::Euler(x, y, z));
    }
    /// Replace one angle of the current Euler angles (each read in [0, 360)).
    static void SetRotX(ComponentTarget c, float x);
    static void SetRotY(ComponentTarget c, float y);
    static void SetRotZ(ComponentTarget c, float z);
    static void SetLRotX(ComponentTarget c, float x);
    static void SetLRotY(ComponentTarget c, float y);
    static void SetLRotZ(ComponentTarget c, float z);

private:
    template <class T>
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, zk::Transform>) {
            return "Transform";
        } else if constexpr (std::is_same_v<T, zk::GameObject>) {
            return "GameObject";
        } else {
            return T::StaticType().name;
        }
    }
    static void LogFindError(const std::string& typeName, std::string_view path);
};

}  // namespace zarvik
