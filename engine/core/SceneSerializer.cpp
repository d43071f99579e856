#include "engine/core/SceneSerializer.h"

#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace zk {

namespace {

void ApplyTransform(GameObject& go, const Json& node, LoadContext& ctx) {
    Transform& t = go.transform();
    if (auto it = node.find("position"); it != node.end()) {
        Vector3 p = t.localPosition();
        FieldTraits<Vector3>::Load(p, *it, ctx);
        t.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        Quaternion q = t.localRotation();
        FieldTraits<Quaternion>::Load(q, *it, ctx);
        t.SetLocalRotation(q);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        Vector3 s = t.localScale();
        if (it->is_number()) {
            float u = it->get<float>();
            s = {u, u, u};
        } else {
            FieldTraits<Vector3>::Load(s, *it, ctx);
        }
        t.SetLocalScale(s);
    }
}

Component* FindByTypeName(GameObject& go, const std::string& typeName) {
    for (auto& c : go.components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

std::unique_ptr<GameObject> Build(const Json& node, LoadContext& ctx, bool& ok) {
    if (!node.is_object()) {
        Log::Error("[SceneSerializer.Build] " + ctx.source + ": a node must be an object");
        ok = false;
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    bool fromPrefab = false;
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
        auto prefab = Assets::Load<Prefab>(it->get<std::string>());
        if (!prefab || !prefab->root) {
            Log::Error("[SceneSerializer.Build] " + ctx.source + ": missing prefab \"" +
                       it->get<std::string>() + "\"");
            ok = false;
            return nullptr;
        }
        go = SceneSerializer::CloneDetached(*prefab->root);
        fromPrefab = true;
    } else {
        go = std::make_unique<GameObject>(node.value("name", std::string("GameObject")));
    }
    if (fromPrefab && node.contains("name")) go->SetName(node["name"].get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string())
        go->SetTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end() && it->is_number())
        go->SetLayer(it->get<int>());
    if (auto it = node.find("active"); it != node.end() && it->is_boolean())
        go->SetActive(it->get<bool>());
    ApplyTransform(*go, node, ctx);
    if (auto it = node.find("id"); it != node.end() && it->is_number_integer())
        ctx.byId[it->get<int>()] = go.get();

    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const Json& cj : *comps) {
            std::string typeName = cj.value("type", std::string());
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type || !type->create) {
                Log::Error("[SceneSerializer.Build] " + ctx.source + ": unknown component type \"" +
                           typeName + "\"");
                ok = false;
                continue;
            }
            Component* c = fromPrefab ? FindByTypeName(*go, typeName) : nullptr;
            if (!c) c = go->AttachComponent(std::unique_ptr<Component>(type->create()));
            if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean())
                c->SetEnabled(e->get<bool>());
            type->fields.Load(c, cj, ctx);
        }
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
        for (const Json& kj : *kids) {
            if (auto child = Build(kj, ctx, ok)) go->AdoptChild(std::move(child));
        }
    }
    return go;
}

void ResolvePending(LoadContext& ctx, const std::vector<GameObject*>& roots) {
    for (auto& p : ctx.pending) {
        GameObject* target = nullptr;
        int index = 0;
        if (p.value.is_object()) {
            auto id = p.value.find("id");
            if (id != p.value.end() && id->is_number_integer()) {
                auto it = ctx.byId.find(id->get<int>());
                if (it != ctx.byId.end()) target = it->second;
            }
            index = p.value.value("index", 0);
        } else if (p.value.is_string()) {
            std::string path = p.value.get<std::string>();
            if (roots.size() == 1) {
                Transform* t = roots[0]->transform().Find(path);
                target = t ? &t->gameObject() : nullptr;
            } else {
                // In a scene the first part of a path names a root.
                size_t slash = path.find('/');
                std::string head = path.substr(0, slash);
                for (GameObject* r : roots)
                    if (r->name() == head) {
                        Transform* t = slash == std::string::npos
                                           ? &r->transform()
                                           : r->transform().Find(path.substr(slash + 1));
                        target = t ? &t->gameObject() : nullptr;
                        break;
                    }
            }
        }
        if (!target)
            Log::Error("[SceneSerializer.Resolve] " + ctx.source + ": unresolved reference " +
                       p.value.dump());
        p.resolve(p.field, target, index);
    }
    ctx.pending.clear();
}

void SaveTree(const GameObject& go, Json& out, SaveContext& ctx) {
    out = Json::object();
    out["name"] = go.name();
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

void AssignIds(const GameObject& go, SaveContext& ctx) {
    int id = static_cast<int>(ctx.ids.size()) + 1;
    ctx.ids[&go] = id;
    for (auto& child : go.children()) AssignIds(*child, ctx);
}

}  // namespace

std::unique_ptr<GameObject> SceneSerializer::BuildNode(const Json& node,
                                                       const std::string& source) {
    auto roots = BuildScene(node, source);
    if (roots.size() != 1) return nullptr;
    return std::move(roots[0]);
}

std::vector<std::unique_ptr<GameObject>> SceneSerializer::BuildScene(const Json& doc,
                                                                     const std::string& source) {
    LoadContext ctx;
    ctx.source = source;
    bool ok = true;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (doc.is_object() && doc.contains("objects")) {
        for (const Json& node : doc["objects"])
            if (auto go = Build(node, ctx, ok)) roots.push_back(std::move(go));
    } else if (auto go = Build(doc, ctx, ok)) {
        roots.push_back(std::move(go));
    }
    std::vector<GameObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    ResolvePending(ctx, raw);
    if (!ok) roots.clear();
    return roots;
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
            std::ifstream in(file);
            Json doc = Json::parse(in, nullptr, false);
            if (doc.is_discarded()) {
                Log::Error("[Assets.Load] malformed JSON in \"" + name + "\"");
                return std::shared_ptr<Prefab>();
            }
            auto root = BuildNode(doc, name);
            if (!root) return std::shared_ptr<Prefab>();
            auto prefab = std::make_shared<Prefab>();
            prefab->root = std::move(root);
            return prefab;
        });
}

}  // namespace zk
