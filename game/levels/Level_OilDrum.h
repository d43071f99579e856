#pragma once
// The barrel field: drums scattered over whole cells of the field, each
// setting off every drum within 2.5 m when it blows; the player is pushed
// along his facing while he walks and every enemy all the time, and falling
// off the stage kills.
//
// Drums take distinct cells, away from where the units stand at the start: two
// drums on one cell, or one inside a fighter, would burst as the level opens.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Transform;
}

namespace zarvik {

class ZarvikLevel;
class ZarvikOilDrum;

class Level_OilDrum : public LevelScript {
    ZK_COMPONENT(Level_OilDrum, LevelScript)
public:
    zk::Ref<zk::Transform> oilRoot;

    static constexpr float kChainRadius = 2.5f;  // m
    static constexpr float kFallHeight = -3;     // m

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("oilRoot", oilRoot);
    }

    void StartLevel() override;
    void Update() override;
    void FixedUpdate() override;
    const std::vector<zk::Ref<ZarvikOilDrum>>& oilDrums() const { return oilDrums_; }
    /// Sets off every drum within the chain radius of `exploded`.
    void Chain(ZarvikOilDrum& exploded);

private:
    zk::Ref<ZarvikLevel> level_;
    std::vector<zk::Ref<ZarvikOilDrum>> oilDrums_;
};

}  // namespace zarvik
