/*
 * Counts late updates after the level starts and then raises the level's cleared, failed or retry
 * flag, chosen by the result text. StartLevel zeroes the count, so a restarted level waits the
 * full time again.
 */
#include "game/levels/TimedLevelResult.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/battle/ZarvikLevel.h"

namespace zarvik {

void TimedLevelResult::StartLevel() {
    frames_ = 0;
}

void TimedLevelResult::ManualLateUpdate() {
    // With afterFrames at 3, the calls that count 1 and 2 return here and the third goes on. The
    // count is not reset afterwards, so only loop() holds back later calls.
    if (++frames_ < afterFrames) return;
    auto* level = gameObject().GetComponent<Level>();
    if (!level || !level->loop()) return;
    // Like a battle's end, a scripted end asks whether an interstitial is due.
    auto* zarvikLevel = dynamic_cast<ZarvikLevel*>(level);
    // A retry, or a level that is not a ZarvikLevel, leaves requestInterstitial as it was.
    if (zarvikLevel && (result == "cleared" || result == "failed") && Registries::user)
        zarvikLevel->requestInterstitial = Registries::user->RequestInterstitial();
    if (result == "cleared")
        level->cleared = true;
    else if (result == "failed")
        level->failed = true;
    else if (result == "retry")
        level->retry = true;
    else
        zk::Log::Error("[TimedLevelResult.ManualLateUpdate] unknown result \"" + result + "\"");
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(TimedLevelResult)
}  // namespace zarvik
