#include "game/services/ResolutionManager.h"

#include "engine/platform/Screen.h"
#include "game/app/Main.h"
#include "game/app/UserData.h"

namespace zarvik {

void ResolutionManager::Initialize() {
    initWidth = zk::Screen::width();
    initHeight = zk::Screen::height();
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
