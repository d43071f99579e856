#pragma once
// A level script that ends its level on its own after a while, raising the
// chosen result. Test and demo tables use it to drive the app loop without a
// battle.
#include <string>

#include "game/battle/LevelScript.h"

namespace zarvik {

class ZarvikLevel;

class TimedLevelResult : public LevelScript {
    ZK_COMPONENT(TimedLevelResult, LevelScript)
public:
    std::string result = "cleared";  // "cleared", "failed" or "retry"
    int afterFrames = 3;             // frames after the level started

    void StartLevel() override;
    void ManualLateUpdate() override;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("result", result);
        v("afterFrames", afterFrames);
    }

private:
    int frames_ = 0;
};

}  // namespace zarvik
