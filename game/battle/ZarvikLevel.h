#pragma once
// The running level: starts its units, camera and HUD, runs the battle (clear
// and fail rules, their timelines, the camera's choice of enemy, slow motion)
// and raises its result for the app driver.
//
// Time bases: the clear and fail timelines run on scaled frame time (slow
// motion stretches them), slow motion itself on unscaled time, the units on
// the physics step.
#include <span>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/rope/RopeTypes.h"
#include "game/app/IntState.h"
#include "game/battle/Level.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Material;
class RopeSolver;
}  // namespace zk

namespace zarvik {

class ZarvikUi;
class ZarvikCamera;
class ZarvikPlayer;
class ZarvikEnemy;

class ZarvikLevel : public Level {
    ZK_COMPONENT(ZarvikLevel, Level)
public:
    static constexpr int LevelState_StartLevel = 0;
    static constexpr int LevelState_ClearLevel = 1;
    static constexpr int LevelState_FailLevel = 2;

    zk::Ref<ZarvikCamera> camera;
    zk::Ref<ZarvikPlayer> player;
    std::vector<zk::Ref<ZarvikEnemy>> enemies;
    zk::Ref<ZarvikUi> ui;  // the HUD made at start
    zk::Asset<zk::Material> skyboxMaterial;
    bool useEye = true;
    bool useBlood = false;
    bool requestInterstitial = false;
    bool depthTexture = false;
    zk::Ref<zk::RopeSolver> obiSolver;  // the rope simulation of levels with ropes

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("skyboxMaterial", skyboxMaterial);
        v("useBlood", useBlood);
        v("depthTexture", depthTexture);
        v("obiSolver", obiSolver);
    }

    void StartLevel() override;
    /// Starts slow motion, or restarts its 0.4 s when it already runs.
    void Slow();
    /// Won at once, without the clear sequence.
    void SetCleared() { cleared = true; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    int levelState() const { return levelState_.state(); }
    /// The level's gimmick script, once the level has started.
    LevelScript* script() const { return script_.get(); }
    int slowState() const { return timeScale_.state(); }

private:
    void UpdateLevel();
    void UpdateCameraTarget();
    void UpdateTimeScale();
    /// Passes each rope contact of the solver's step to its rope.
    void RopeCollision(std::span<const zk::rope::RopeContact> contacts);

    IntState levelState_;
    IntState timeScale_;
    zk::Ref<LevelScript> script_;
    bool started_ = false;
};

}  // namespace zarvik
