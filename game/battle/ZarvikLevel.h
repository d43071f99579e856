#pragma once
// The running level: starts its units, camera and HUD, runs the battle and
// raises its result for the app driver.
#include "engine/core/GameObject.h"
#include "game/battle/Level.h"
#include "game/battle/LevelScript.h"

namespace zarvik {

class ZarvikUi;

class ZarvikLevel : public Level {
    ZK_COMPONENT(ZarvikLevel, Level)
public:
    ZarvikUi* ui = nullptr;  // the HUD made at start; absent in levels without one
    bool useEye = true;
    bool useBlood = false;
    bool requestInterstitial = false;
    bool depthTexture = false;

    void StartLevel() override;
    void LateUpdate() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("useBlood", useBlood);
        v("depthTexture", depthTexture);
    }

private:
    zk::Ref<LevelScript> script_;
};

}  // namespace zarvik
