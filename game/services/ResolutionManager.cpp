/*
 * Turns a measured frame rate into a render size. Initialize fixes the reference size,
 * UpdateResolution moves the user's ratio, and both end in SetResolution, which bounds the ratio
 * and requests the scaled size. Without user data no size is requested.
 */
#include "game/services/ResolutionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"

namespace zarvik {

void ResolutionManager::Initialize() {
    initWidth = zk::Screen::width();
    initHeight = zk::Screen::height();
    const int32_t longSide = std::max(initWidth, initHeight);
    // A 540x960 screen grows by 1920 / 960 = 2 to 1080x1920, so ratio 0.5 requests 540x960. The
    // test for 0 avoids a division by zero.
    if (longSide > 0 && longSide < referenceLongSide) {
        const float grow = static_cast<float>(referenceLongSide) / static_cast<float>(longSide);
        initWidth = static_cast<int32_t>(std::lround(static_cast<float>(initWidth) * grow));
        initHeight = static_cast<int32_t>(std::lround(static_cast<float>(initHeight) * grow));
    }
    SetResolution();
}

void ResolutionManager::SetResolution() {
    if (!Registries::user) return;
    float r = Registries::user->resolutionRatio;
    if (r < minResolutionRatio) r = 0.5f;
    if (r > maxResolutionRatio) r = 1.0f;
    Registries::user->resolutionRatio = r;
    int width = static_cast<int>(r * static_cast<float>(initWidth));
    int height = static_cast<int>(r * static_cast<float>(initHeight));
    zk::Screen::SetResolution(width, height, zk::Screen::fullScreen());
}

void ResolutionManager::UpdateResolution(float fps) {
    if (!Registries::user) return;
    if (fps >= 45)
        Registries::user->resolutionRatio += 0.1f;
    else
        Registries::user->resolutionRatio -= 0.1f;
    // Saved before SetResolution bounds it, so 1.0 can be saved as 1.1; Initialize bounds the
    // ratio again.
    Registries::user->Save();
    SetResolution();
}

}  // namespace zarvik
