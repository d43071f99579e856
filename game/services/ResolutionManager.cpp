#include "game/services/ResolutionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "game/app/Main.h"
#include "game/app/UserData.h"

namespace zarvik {

void ResolutionManager::Initialize() {
    initWidth = zk::Screen::width();
    initHeight = zk::Screen::height();
    const int32_t longSide = std::max(initWidth, initHeight);
    if (longSide > 0 && longSide < referenceLongSide) {
        const float grow = static_cast<float>(referenceLongSide) / static_cast<float>(longSide);
        initWidth = static_cast<int32_t>(std::lround(static_cast<float>(initWidth) * grow));
        initHeight = static_cast<int32_t>(std::lround(static_cast<float>(initHeight) * grow));
    }
    SetResolution();
}

void ResolutionManager::SetResolution() {
    if (!Main::user) return;
    float r = Main::user->resolutionRatio;
    if (r < minResolutionRatio) r = 0.5f;
    if (r > maxResolutionRatio) r = 1.0f;
    Main::user->resolutionRatio = r;
    int width = static_cast<int>(r * static_cast<float>(initWidth));
    int height = static_cast<int>(r * static_cast<float>(initHeight));
    zk::Screen::SetResolution(width, height, zk::Screen::fullScreen());
}

void ResolutionManager::UpdateResolution(float fps) {
    if (!Main::user) return;
    if (fps >= 45)
        Main::user->resolutionRatio += 0.1f;
    else
        Main::user->resolutionRatio -= 0.1f;
    Main::user->Save();
    SetResolution();
}

}  // namespace zarvik
