#pragma once
// The breaking floor: every block under `colliderRoot` is held in place until
// a fighter has stood on it and left; then it drops. Whoever falls below -3 m
// dies.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Transform;
}

namespace zarvik {

class ZarvikLevel;

class Level_BrokenFloor : public zk::Component {
    ZK_COMPONENT(Level_BrokenFloor, zk::Component)
public:
    static constexpr float kBlockMass = 100;  // kg
    static constexpr float kFallHeight = -3;  // m

    zk::Ref<zk::Transform> colliderRoot;
    zk::Ref<ZarvikLevel> level;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("colliderRoot", colliderRoot);
    }

    void Start() override;
    void Update() override;
};

}  // namespace zarvik
