#pragma once
// Small scene helpers the prefab build steps share: component fields set by
// name as a scene file sets them, a new child object, and a search of a tree
// by object name.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"

namespace humanprefab {

/// Loads fields by name, as a scene file would (asset names resolved).
inline void SetFields(zk::Component& c, const zk::Json& values) {
    zk::LoadContext ctx;
    c.type().fields.Load(static_cast<zk::Component*>(&c), values, ctx);
}

inline zk::GameObject* Child(zk::GameObject& parent, const std::string& name) {
    return parent.AdoptChild(std::make_unique<zk::GameObject>(name));
}

/// The first object of that name, depth first from `root` itself.
inline zk::Transform* Find(zk::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root.transform();
    for (auto& c : root.children())
        if (zk::Transform* t = Find(*c, name)) return t;
    return nullptr;
}

}  // namespace humanprefab
