/*
 * Builds object trees from JSON and writes them back. BuildScene reads each root with Build, which
 * recurses into children and collects references in the load context; once all roots exist,
 * ResolvePending connects them. A node that names a prefab loads it through Assets, which can come
 * back into this code for the prefab's own file, with a context of its own. Saving goes the other
 * way: AssignIds numbers the whole tree before SaveTree writes it.
 */
#include "engine/core/SceneSerializer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace zk {

namespace {

// Deeper trees are refused: the builder recurses once per level, and no
// authored rig comes close.
constexpr int kMaxNodeDepth = 100;
// Prefabs that place prefabs that place prefabs...: deeper chains are refused.
constexpr size_t kMaxPrefabNesting = 16;

// Names of the prefabs being built, outermost first, to catch a prefab that
// (through others) places itself.
std::vector<std::string>& PrefabsInProgress() {
    static std::vector<std::string> stack;
    return stack;
}

// Each value starts from the transform's current one, so a key that is absent leaves what a prefab
// brought.
void ApplyTransform(GameObject& go, const Json& node, LoadContext& ctx) {
    Transform& t = go.transform();
    if (auto it = node.find("position"); it != node.end()) {
        LoadPathScope at(ctx, "position");
        Vector3 p = t.localPosition();
        FieldTraits<Vector3>::Load(p, *it, ctx);
        t.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        LoadPathScope at(ctx, "rotation");
        Quaternion q = t.localRotation();
        FieldTraits<Quaternion>::Load(q, *it, ctx);
        t.SetLocalRotation(q);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        LoadPathScope at(ctx, "scale");
        Vector3 s = t.localScale();
        // A single number scales evenly: 2 becomes {2, 2, 2}.
        if (it->is_number()) {
            float u = s.x;
            FieldTraits<float>::Load(u, *it, ctx);
            s = {u, u, u};
        } else {
            FieldTraits<Vector3>::Load(s, *it, ctx);
        }
        t.SetLocalScale(s);
    }
}

// Gives the first match in component order, or null; the component stays owned by the object.
Component* FindByTypeName(GameObject& go, const std::string& typeName) {
    for (auto& c : go.components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

// Reads node[key] through the field traits when present.
template <class T>
bool ReadKey(const Json& node, const char* key, T& out, LoadContext& ctx) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    LoadPathScope at(ctx, key);
    // Comparing the error count tells a clean read from a failed one. Callers apply the value only
    // on true, so an absent or bad key leaves the object's own setting.
    const int before = ctx.errors;
    FieldTraits<T>::Load(out, *it, ctx);
    return ctx.errors == before;
}

// A bad entry clears ok, which makes BuildScene discard the result, but the loop goes on so that
// one load reports further mistakes as well.
void BuildComponents(GameObject& go, const Json& comps, bool fromPrefab, LoadContext& ctx,
                     bool& ok) {
    LoadPathScope at(ctx, "components");
    if (!ctx.Expect(comps, JsonKind::Array)) return;
    for (size_t i = 0; i < comps.size(); ++i) {
        LoadPathScope item(ctx, i);
        const Json& cj = comps[i];
        if (!ctx.Expect(cj, JsonKind::Object)) continue;
        std::string typeName;
        if (!ReadKey(cj, "type", typeName, ctx)) {
            ok = false;
            continue;
        }
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type || !type->create) {
            Log::Error("[SceneSerializer.Build] " + ctx.source + ": unknown component type \"" +
                       typeName + "\"");
            ok = false;
            continue;
        }
        // On a prefab copy an entry adjusts the component of that type already there, and adds one
        // only if none is found. On a plain node each entry adds its own, so a type may occur more
        // than once.
        Component* c = fromPrefab ? FindByTypeName(go, typeName) : nullptr;
        if (!c) c = go.AttachComponent(std::unique_ptr<Component>(type->create()));
        bool enabled = c->enabled();
        if (ReadKey(cj, "enabled", enabled, ctx)) c->SetEnabled(enabled);
        type->fields.Load(c, cj, ctx);
    }
}

// Returns null only before any component of this node is built, so the field pointers in
// ctx.pending never belong to a node dropped here. The root has depth 0, so children down to depth
// 100 are accepted.
std::unique_ptr<GameObject> Build(const Json& node, LoadContext& ctx, bool& ok, int depth) {
    if (!node.is_object()) {
        ctx.Mismatch("a node object", node);
        ok = false;
        return nullptr;
    }
    if (depth > kMaxNodeDepth) {
        ctx.Error("children nested more than " + std::to_string(kMaxNodeDepth) + " deep");
        ok = false;
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    bool fromPrefab = false;
    std::string prefabName;
    if (ReadKey(node, "prefab", prefabName, ctx)) {
        auto prefab = Assets::Load<Prefab>(prefabName);
        if (!prefab || !prefab->root) {
            Log::Error("[SceneSerializer.Build] " + ctx.source + ": missing prefab \"" +
                       prefabName + "\"");
            ok = false;
            return nullptr;
        }
        // The loaded prefab is a shared template; the keys below change only this copy.
        go = SceneSerializer::CloneDetached(*prefab->root);
        fromPrefab = true;
    } else {
        go = std::make_unique<GameObject>("GameObject");
    }
    std::string name;
    if (ReadKey(node, "name", name, ctx)) go->SetName(name);
    std::string tag;
    if (ReadKey(node, "tag", tag, ctx)) go->SetTag(tag);
    int layer = go->layer();
    if (ReadKey(node, "layer", layer, ctx)) go->SetLayer(layer);
    bool active = go->activeSelf();
    if (ReadKey(node, "active", active, ctx)) go->SetActive(active);
    ApplyTransform(*go, node, ctx);
    int id = 0;
    // Ids are known only within this context, so a nested prefab's ids cannot clash with these. If
    // an id occurs twice, the later node replaces the earlier one.
    if (ReadKey(node, "id", id, ctx)) ctx.byId[id] = go.get();

    if (auto comps = node.find("components"); comps != node.end())
        BuildComponents(*go, *comps, fromPrefab, ctx, ok);
    if (auto kids = node.find("children"); kids != node.end()) {
        LoadPathScope at(ctx, "children");
        if (ctx.Expect(*kids, JsonKind::Array)) {
            for (size_t i = 0; i < kids->size(); ++i) {
                LoadPathScope item(ctx, i);
                if (auto child = Build((*kids)[i], ctx, ok, depth + 1))
                    go->AdoptChild(std::move(child));
            }
        }
    }
    return go;
}

// With one root the path starts below it and leaves out its name. With several, "Camp/Flag" looks
// for "Flag" under the root "Camp". The first root of that name decides; later ones with the same
// name are not tried.
GameObject* FindByPath(const std::string& path, const std::vector<GameObject*>& roots) {
    if (roots.size() == 1) {
        Transform* t = roots[0]->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // In a scene the first part of a path names a root.
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* r : roots)
        if (r->name() == head) {
            Transform* t = slash == std::string::npos ? &r->transform()
                                                      : r->transform().Find(path.substr(slash + 1));
            return t ? &t->gameObject() : nullptr;
        }
    return nullptr;
}

// Needs the JSON document and the built objects still alive, since each entry holds pointers to
// its value and its field.
void ResolvePending(LoadContext& ctx, const std::vector<GameObject*>& roots) {
    for (auto& p : ctx.pending) {
        const Json& value = *p.value;
        GameObject* target = nullptr;
        int index = 0;
        LoadContext at;  // reports under the reference's own path
        at.source = ctx.source;
        at.Enter(p.path);
        if (value.is_object()) {
            int id = 0;
            if (ReadKey(value, "id", id, at)) {
                auto it = ctx.byId.find(id);
                if (it != ctx.byId.end()) target = it->second;
            }
            ReadKey(value, "index", index, at);
        } else if (value.is_string()) {
            target = FindByPath(value.get<std::string>(), roots);
        }
        // If reading the id or index already failed, that error is enough and no second one is
        // logged.
        if (!target && at.errors == 0) {
            std::string text = value.dump();
            if (text.size() > 80) text = text.substr(0, 80) + "...";
            at.Error("unresolved reference " + text);
        }
        ctx.errors += at.errors;
        // Called with a null target too, so each pending field is settled. Errors here only raise
        // the count; they do not discard the scene.
        p.resolve(p.field, target, index);
    }
    ctx.pending.clear();
}

// Values at their default are left out to keep the text small. No "prefab" key is written: an
// object placed from a prefab is stored with all its components and children.
void SaveTree(const GameObject& go, Json& out, SaveContext& ctx) {
    out = Json::object();
    out["name"] = go.name();
    // at() throws for an object without an id, so AssignIds must have covered the same tree.
    out["id"] = ctx.ids.at(&go);
    if (!go.activeSelf()) out["active"] = false;
    if (go.tag() != "Untagged") out["tag"] = go.tag();
    if (go.layer() != 0) out["layer"] = go.layer();
    const Transform& t = go.transform();
    SaveContext dummy;
    if (!(t.localPosition() == Vector3::zero()))
        FieldTraits<Vector3>::Save(t.localPosition(), out["position"], dummy);
    if (!(t.localRotation() == Quaternion::identity()))
        FieldTraits<Quaternion>::Save(t.localRotation(), out["rotation"], dummy);
    if (!(t.localScale() == Vector3::one()))
        FieldTraits<Vector3>::Save(t.localScale(), out["scale"], dummy);
    if (!go.components().empty()) {
        Json& comps = out["components"] = Json::array();
        for (auto& c : go.components()) {
            Json cj = Json::object();
            cj["type"] = c->type().name;
            if (!c->enabled()) cj["enabled"] = false;
            c->type().fields.Save(c.get(), cj, ctx);
            // The type name must survive a field that happens to share its key.
            cj["type"] = c->type().name;
            comps.push_back(std::move(cj));
        }
    }
    if (!go.children().empty()) {
        Json& kids = out["children"] = Json::array();
        for (auto& child : go.children()) {
            Json cj;
            SaveTree(*child, cj, ctx);
            kids.push_back(std::move(cj));
        }
    }
}

// Numbers parents before children, from 1: a root with children A and B, where A has a child C,
// gives root 1, A 2, C 3, B 4. This runs ahead of saving because a reference may point to an
// object written later.
void AssignIds(const GameObject& go, SaveContext& ctx) {
    int id = static_cast<int>(ctx.ids.size()) + 1;
    ctx.ids[&go] = id;
    for (auto& child : go.children()) AssignIds(*child, ctx);
}

}  // namespace

std::unique_ptr<GameObject> SceneSerializer::BuildNode(const Json& node,
                                                       const std::string& source) {
    auto roots = BuildScene(node, source);
    // An "objects" list with no root or several gives null as well.
    if (roots.size() != 1) return nullptr;
    return std::move(roots[0]);
}

std::vector<std::unique_ptr<GameObject>> SceneSerializer::BuildScene(const Json& doc,
                                                                     const std::string& source) {
    LoadContext ctx;
    ctx.source = source;
    bool ok = true;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (const Json* objects = json::Find(doc, "objects")) {
        LoadPathScope at(ctx, "objects");
        if (ctx.Expect(*objects, JsonKind::Array)) {
            for (size_t i = 0; i < objects->size(); ++i) {
                LoadPathScope item(ctx, i);
                if (auto go = Build((*objects)[i], ctx, ok, 0)) roots.push_back(std::move(go));
            }
        }
    } else if (auto go = Build(doc, ctx, ok, 0)) {
        roots.push_back(std::move(go));
    }
    std::vector<GameObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    // Done after every root is built, so a reference may point to a later sibling or another root.
    // It comes before the ok check, so unresolved references are reported for a discarded scene
    // too.
    ResolvePending(ctx, raw);
    // One missing prefab or unknown component type drops all roots, never just the part around it.
    if (!ok) roots.clear();
    return roots;
}

std::vector<std::unique_ptr<GameObject>> SceneSerializer::BuildSceneText(
    std::string_view text, const std::string& source) {
    Json doc;
    std::string error;
    if (!json::Parse(text, doc, error)) {
        Log::Error("[SceneSerializer.Build] " + source + ": " + error);
        return {};
    }
    return BuildScene(doc, source);
}

Json SceneSerializer::SaveNode(const GameObject& root) {
    SaveContext ctx;
    AssignIds(root, ctx);
    Json out;
    SaveTree(root, out, ctx);
    return out;
}

std::unique_ptr<GameObject> SceneSerializer::CloneDetached(const GameObject& original) {
    return World::CloneDetached(original);
}

void SceneSerializer::RegisterPrefabLoader() {
    Assets::RegisterLoader<Prefab>(
        {".json"}, [](const std::filesystem::path& file, const std::string& name) {
            std::vector<std::string>& building = PrefabsInProgress();
            auto cycle = std::find(building.begin(), building.end(), name);
            // Building "a", which places "b", which places "a" again, finds the first "a" on the
            // stack and logs "a -> b -> a". Without a repeat, the load is refused once 16 prefabs
            // are in progress.
            if (cycle != building.end() || building.size() >= kMaxPrefabNesting) {
                std::string chain;
                for (auto it = cycle != building.end() ? cycle : building.begin();
                     it != building.end(); ++it)
                    chain += *it + " -> ";
                Log::Error("[SceneSerializer.Build] " +
                           std::string(cycle != building.end() ? "prefab cycle: "
                                                               : "prefabs nested too deep: ") +
                           chain + name);
                return std::shared_ptr<Prefab>();
            }
            std::string error;
            auto text = Assets::ReadFile(file, error);
            if (!text) {
                Log::Error("[Assets.Load] " + name + ": " + error);
                return std::shared_ptr<Prefab>();
            }
            // On the stack exactly while its nodes are built, because that is when nested prefabs
            // are loaded. The checks above return before this, so each push has its pop.
            building.push_back(name);
            auto roots = BuildSceneText(*text, name);
            building.pop_back();
            // A prefab has a single root; a failed build, which returns none, ends here as well.
            if (roots.size() != 1) return std::shared_ptr<Prefab>();
            auto prefab = std::make_shared<Prefab>();
            prefab->root = std::move(roots[0]);
            return prefab;
        });
}

}  // namespace zk
