#include "game/app/ObjectsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ObjectsManagerItem.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ObjectsManager)

void ObjectsManager::OnEnable() {
    if (!init) Init();
}

void ObjectsManager::Init() {
    init = true;
    zk::GameObject& pool = gameObject();
    // Collected first: moving them under their roots changes the child list.
    std::vector<zk::GameObject*> children;
    for (const auto& child : pool.children()) children.push_back(child.get());
    for (zk::GameObject* child : children) {
        child->SetActive(false);
        prefabs.emplace_back(child);
    }
    for (const auto& entry : prefabs) {
        if (!entry) continue;
        zk::Transform* root = AddRoot(entry->name());
        if (root) entry->transform().SetParent(root, true);
    }
}

zk::Transform* ObjectsManager::AddRoot(std::string_view name) {
    zk::World* world = gameObject().world();
    if (!world) return nullptr;
    zk::GameObject* root = world->CreateGameObject(std::string(name), &transform());
    // A pool on a canvas hands out UI elements, which need a rectangle parent.
    if (gameObject().GetComponent<zk::RectTransform>()) root->AddComponent<zk::RectTransform>();
    zk::Transform& t = root->transform();
    t.SetLocalPosition(Vector3::zero());
    t.SetLocalScale(Vector3::one());
    t.SetRotation(Quaternion::identity());
    roots.emplace_back(&t);
    return &t;
}

zk::Transform* ObjectsManager::GetRoot(std::string_view name) const {
    for (const auto& root : roots)
        if (root && root->gameObject().name() == name) return root.get();
    return nullptr;
}

bool ObjectsManager::HasPrefab(std::string_view name) {
    if (!init) Init();
    return GetRoot(name) != nullptr;
}

zk::GameObject* ObjectsManager::GetPrefab(std::string_view name) {
    if (!init) Init();
    for (const auto& entry : prefabs)
        if (entry && entry->name() == name) return entry.get();
    return nullptr;
}

zk::GameObject* ObjectsManager::GetItemInternal(std::string_view name) {
    zk::Transform* root = GetRoot(name);
    zk::GameObject* source = GetPrefab(name);
    if (!root || !source) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        zk::GameObject& child = root->GetChild(i)->gameObject();
        if (!child.activeSelf() && &child != source) return &child;
    }
    zk::GameObject* copy = nullptr;
    if (zk::World* world = gameObject().world()) {
        copy = world->Instantiate(*source, root);
        if (copy) {
            auto* item = copy->GetComponent<ObjectsManagerItem>();
            if (!item) item = copy->AddComponent<ObjectsManagerItem>();
            item->Set(this, source);
        }
    }
    if (!copy) zk::Log::Error(std::string(name));
    return copy;
}

zk::GameObject* ObjectsManager::GetItem(std::string_view name) {
    return Place(name, nullptr, nullptr, nullptr, Space::World, true);
}

zk::GameObject* ObjectsManager::SetLocal(std::string_view name, const Vector3& pos,
                                         const Quaternion& rot) {
    return Place(name, nullptr, &pos, &rot, Space::Local, true);
}

zk::GameObject* ObjectsManager::Place(std::string_view name, zk::Transform* parent,
                                      const Vector3* position, const Quaternion* rotation,
                                      Space space, bool activate) {
    if (!init) Init();
    zk::GameObject* item = GetItemInternal(name);
    if (!item) return nullptr;
    zk::Transform& t = item->transform();
    if (parent) t.SetParent(parent, true);
    if (space == Space::Local) {
        if (position) t.SetLocalPosition(*position);
        if (rotation) t.SetLocalRotation(*rotation);
    } else {
        if (position) t.SetPosition(*position);
        if (rotation) t.SetRotation(*rotation);
    }
    if (activate) item->SetActive(true);
    return item;
}

void ObjectsManager::ReleaseItem(zk::GameObject* item) {
    if (item) item->SetActive(false);
}

void ObjectsManager::ReleaseAll() {
    for (const auto& root : roots) {
        if (!root) continue;
        for (int i = 0; i < root->childCount(); ++i)
            root->GetChild(i)->gameObject().SetActive(false);
    }
}

}  // namespace zarvik
