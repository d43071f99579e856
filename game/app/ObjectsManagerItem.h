#pragma once
// Marks a copy made by an ObjectsManager and gives it back when it is
// deactivated. A finished particle effect deactivates itself (its stop action
// is set here on the first frame), so effects recycle without any code.
// Needs the renderer's ParticleSystem for that stop action.
#include "engine/core/Component.h"

namespace zarvik {

class ObjectsManager;

class ObjectsManagerItem : public zk::Component {
    ZK_COMPONENT(ObjectsManagerItem, zk::Component)
public:
    /// The template this copy was made from; not serialised.
    zk::Ref<zk::GameObject> prefab;

    void Set(ObjectsManager* owner, zk::GameObject* source);
    ObjectsManager* manager() const { return manager_; }

    void Start() override;
    void OnDisable() override;

private:
    zk::Ref<ObjectsManager> manager_;
};

}  // namespace zarvik
