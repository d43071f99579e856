#pragma once
// Runtime description of a component type: its name (the "type" key in scene
// files), a factory, the lifecycle callbacks it overrides and its serialised
// field table. Built once per type from the type's own Fields() list.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace zk {

class Component;

enum CallbackBits : uint32_t {
    kCallbackFixedUpdate = 1u << 0,
    kCallbackUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
};

struct ComponentType {
    std::string name;
    Component* (*create)() = nullptr;
    uint32_t callbacks = 0;
    FieldTable fields;

    template <class T>
    static const ComponentType& Make(const char* name);
};

namespace detail {
// A type overrides a callback when &T::F no longer names Component's member.
template <class T>
uint32_t CallbackMask() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kCallbackFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= kCallbackUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kCallbackLateUpdate;
    return mask;
}
}  // namespace detail

template <class T>
const ComponentType& ComponentType::Make(const char* typeName) {
    static ComponentType t;
    t.name = typeName;
    if constexpr (!std::is_abstract_v<T>) {
        t.create = []() -> Component* { return new T(); };
        T prototype;
        // Offsets are taken from the Component base, which is what the table
        // is later applied to.
        const void* base = static_cast<const Component*>(&prototype);
        t.fields = FieldTable::Collect(base, [&](auto& v) { prototype.Fields(v); });
    }
    t.callbacks = detail::CallbackMask<T>();
    return t;
}

}  // namespace zk
