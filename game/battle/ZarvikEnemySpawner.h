#pragma once
// The enemy twin of ZarvikPlayerSpawner, same fields and Init. Kept so older
// level data loads; the level never calls it (its spawn points all use
// ZarvikPlayerSpawner).
#include "engine/core/GameObject.h"

namespace zarvik {

class ZarvikEnemySpawner : public zk::Component {
    ZK_COMPONENT(ZarvikEnemySpawner, zk::Component)
public:
    zk::Ref<zk::GameObject> prefab;
    zk::Ref<zk::GameObject> dummyMesh;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("prefab", prefab);
        v("dummyMesh", dummyMesh);
    }

    void Init();
    /// The copy made by the last Init, if any.
    zk::GameObject* spawned() const { return spawned_.get(); }

private:
    zk::Ref<zk::GameObject> spawned_;
};

}  // namespace zarvik
