#pragma once
// Behaviour attached to a GameObject, with the engine's lifecycle:
//   Awake      once, the first time the object is active in a world
//   OnEnable   each time it becomes enabled and active
//   Start      once, before its first FixedUpdate/Update
//   FixedUpdate, Update, LateUpdate   each fixed step / frame / after all Updates
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when destroyed (only if Awake ran)
// Only the callbacks a type overrides are dispatched: ZK_COMPONENT detects
// them at compile time, so an empty component costs nothing per frame.
// The type description (ComponentType, the field table and the JSON library
// behind it) is only named here: a header declaring a component needs none
// of it, and the .cpp that defines the type with ZK_COMPONENT_IMPL gets it
// through GameObject.h.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace zk {

struct ComponentType;
class GameObject;
class Transform;
class World;
class Collision;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World* world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy of a world.
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    virtual const ComponentType& type() const = 0;
    /// Serialised fields; each type lists its own after its base's.
    template <class V>
    void Fields(V&) {}

    static const ComponentType& StaticType();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics messages, sent by the physics system after a step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool destroyed_ = false;
    bool startQueued_ = false;
    int32_t slot_[3] = {-1, -1, -1};  // index in the world's fixed/update/late lists
};

}  // namespace zk

/// Declares a component type. Put it first in the class body:
///   class Foo : public zk::Component { ZK_COMPONENT(Foo, zk::Component) ... };
/// and define it once in the type's .cpp, inside the same namespace:
///   ZK_COMPONENT_IMPL(Foo)
/// The definition lives in the .cpp so that the types named by Ref<T> fields
/// only need to be complete there (headers can forward-declare them). That
/// .cpp includes GameObject.h: Ref<T> fields resolve through it (the macro
/// checks).
/// Register it in its library's registration function (RegistrationPass.h).
#define ZK_COMPONENT(Type, BaseType)                  \
public:                                               \
    using Super = BaseType;                           \
    static const ::zk::ComponentType& StaticType();   \
    const ::zk::ComponentType& type() const override; \
                                                      \
private:

#define ZK_COMPONENT_IMPL(Type)                                                       \
    static_assert(::zk::detail::kIsComplete<::zk::GameObject>,                        \
                  #Type "'s .cpp must include engine/core/GameObject.h");             \
    const ::zk::ComponentType& Type::StaticType() {                                   \
        static const ::zk::ComponentType& t = ::zk::ComponentType::Make<Type>(#Type); \
        return t;                                                                     \
    }                                                                                 \
    const ::zk::ComponentType& Type::type() const {                                   \
        return StaticType();                                                          \
    }

namespace zk::detail {
// Ref<T> fields load and save through templates GameObject.h defines; a
// component's .cpp without it would leave them undefined in optimised builds.
template <class T, class = void>
inline constexpr bool kIsComplete = false;
template <class T>
inline constexpr bool kIsComplete<T, std::void_t<decltype(sizeof(T))>> = true;

}  // namespace zk::detail
