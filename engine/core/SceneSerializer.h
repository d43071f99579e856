#pragma once
// Scene and prefab files. A node is a JSON object:
//   { "name": "Hips", "id": 3, "active": true, "tag": "Player", "layer": 8,
//     "position": [x, y, z], "rotation": [ex, ey, ez] or [x, y, z, w], "scale": [x, y, z],
//     "components": [ { "type": "Rigidbody", "enabled": true, "mass": 4.0, ... } ],
//     "children": [ ...nodes... ] }
// A node with "prefab": "Name" starts as a copy of that prefab; its other keys
// override (components are matched by type, children are appended).
// References to objects or components are {"id": N} (with "index" for the
// N-th component of that type) or a slash path of child names from the root
// of the file ("." is the root itself). A scene file is {"objects": [nodes]}.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace zk {

class SceneSerializer {
public:
    /// Builds one tree outside any world. Returns null (and logs) on malformed data.
    static std::unique_ptr<GameObject> BuildNode(const Json& node, const std::string& source);
    /// Builds every root of a scene document ({"objects": [...]}) or of a single node.
    static std::vector<std::unique_ptr<GameObject>> BuildScene(const Json& doc,
                                                               const std::string& source);
    /// Parses JSON text (depth-limited) and builds it as BuildScene does;
    /// empty (logged) when the text is no JSON.
    static std::vector<std::unique_ptr<GameObject>> BuildSceneText(std::string_view text,
                                                                   const std::string& source);
    /// Writes a tree as a node, with ids for references inside it.
    static Json SaveNode(const GameObject& root);
    /// Copies a tree outside any world, remapping references inside it.
    static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
    /// Registers the ".json" prefab loader with Assets.
    static void RegisterPrefabLoader();
};

}  // namespace zk
