#pragma once
// A spawn point: at level start it places a copy of its template beside
// itself (under the same parent, at its world pose and with its local scale)
// and hides its editor placeholder. The player and enemy spawners are this,
// under their own names; the level starts only ZarvikPlayerSpawner, which
// every level uses whatever it spawns.
#include "engine/core/Component.h"

namespace zarvik {

class ZarvikSpawnPoint : public zk::Component {
    ZK_COMPONENT(ZarvikSpawnPoint, zk::Component)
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
    zk::GameObject* spawned() const;

private:
    zk::Ref<zk::GameObject> spawned_;
};

}  // namespace zarvik
