#pragma once
// The ice-floe lake: floes float on the water, which carries them less and
// less over `duration` seconds (the water's density falls from 90 to 40), so
// they ride lower, and a loaded floe sinks. A fighter whose hips go below -1 m
// is lost in the water: he is marked killed and bursts into ice shards.
//
// Each floe is buoyed as a sphere of radius 1 about its centre: the force is
// the submerged cap's volume times the density times gravity. A floe is a
// kinematic body the script heaves, level, each physics step: buoyancy
// against its own weight and the push of whatever stands on it (counted by
// its Level_Ice_Block), so fighters stand on firm ice that rides lower as the
// water thins and sinks under a load it can no longer carry. The water also
// brakes a floe in proportion to how much of it is under, so floes settle
// instead of bobbing for ever.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class ObjectsManager;
class ZarvikLevel;

class ZarvikLevel_Ice_1 : public LevelScript {
    ZK_COMPONENT(ZarvikLevel_Ice_1, LevelScript)
public:
    static constexpr float kStartDensity = 90;  // kg/m^3
    static constexpr float kDensityLoss = 50;   // kg/m^3 over `duration`
    static constexpr float kKillHeight = -1;    // m, hips
    static constexpr float kWaterDrag = 12;     // 1/s at full immersion
    static constexpr float kCameraFloor = 1;    // m, lowest camera height

    std::vector<zk::Ref<zk::Rigidbody>> bodies;
    float waterLevel = 0;  // m
    zk::Ref<ObjectsManager> objects;
    float duration = 20;  // s
    float time = 0;       // s
    float waterDensity = kStartDensity;
    zk::Ref<ZarvikLevel> level;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("bodies", bodies);
        v("waterLevel", waterLevel);
        v("objects", objects);
    }

    /// Submerged volume (m^3) of a unit sphere whose centre is `depth` below
    /// the point one metre above the water: 0 above, 4/3 pi at 2 and deeper.
    static float SubmergedVolume(float depth);
    /// The water's density after `t` seconds of a `duration`-second sinking.
    static float Density(float t, float duration);

    void StartLevel() override;
    void Update() override;
    void FixedUpdate() override;
    void ManualLateUpdate() override;
    /// Upward force (N) on a floe whose centre is at height `y`.
    float Buoyancy(float y) const;
    /// One step of a floe's heave: buoyancy, its weight, `load` (N s pressed
    /// down on it this step) and the water's drag; moves the kinematic body.
    void Float(zk::Rigidbody& floe, class Level_Ice_Block& block, float load, float h) const;

private:
    void Drown(class ZarvikUnit* unit);
};

}  // namespace zarvik
