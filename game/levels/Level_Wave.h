#pragma once
// The wave floor: a 21 x 21 grid of blocks 1.5 m apart. Every 4.5 to 5 s a
// ripple starts at a random point of the line z = -10 and spreads at 10 m/s;
// each block it reaches rises 1.35 m and sinks back within a second, lit in
// the ripple's colour. The player is pushed along his facing while he walks,
// the enemies all the time, and whoever falls below -3 m dies.
//
// The blocks sit on their own collision layer (kBlockLayer), which the level's
// LayerSettings keeps from colliding with itself: one matrix entry instead of
// a pair ignore for every two of the 441 blocks. They are moved in the
// physics step, on the wave clock (the physics' own time), so a block's
// motion is smooth at every step and carries what stands on it.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/app/StringState.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Transform;
}

namespace zarvik {

class WaveBlock;
class ZarvikHuman;
class ZarvikLevel;

class Level_Wave : public LevelScript {
    ZK_COMPONENT(Level_Wave, LevelScript)
public:
    static constexpr int kBlockLayer = 9;
    static constexpr int kHalfGrid = 10;          // blocks from the centre to an edge
    static constexpr float kSpacing = 1.5f;       // m between block centres
    static constexpr float kBlockScale = 1.425f;  // m, a block's edge
    static constexpr float kRippleSpeed = 10;     // m/s
    static constexpr float kOriginZ = -10;        // m, the line ripples start on
    static constexpr float kFallHeight = -3;      // m
    static constexpr float kPlayerPush = 250;     // N along the hips' facing, while walking
    static constexpr float kEnemyPush = 100;      // N, all the time

    zk::Ref<WaveBlock> prefab;
    zk::Ref<zk::Transform> blockRoot;
    std::vector<zk::Ref<WaveBlock>> blocks;
    StringState state{{"Null", "Generate"}};
    zk::Ref<ZarvikLevel> level;
    zk::Ref<ZarvikHuman> playerHuman;
    std::vector<zk::Ref<ZarvikHuman>> enemyHumans;
    zk::Asset<zk::Material> sharedMaterial;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("prefab", prefab);
        v("blockRoot", blockRoot);
        v("sharedMaterial", sharedMaterial);
    }

    void StartLevel() override;
    /// Starts a ripple at (posX, posZ), in a random bright colour.
    void GenerateRipple(float posX, float posZ);
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    /// Seconds of physics time since the level started.
    double waveTime() const { return waveTime_; }
    int ripples() const { return ripples_; }

private:
    double waveTime_ = 0;
    int ripples_ = 0;
};

}  // namespace zarvik
