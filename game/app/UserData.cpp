/*
 * Loads, changes and stores the user record, and decides when the next interstitial is due. Load
 * takes the stored record or makes a new one, and the level methods then change it, some of them
 * saving at once. All dates come from Now, so a replaced clock governs the pacing as a whole.
 */
#include "game/app/UserData.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/math/Random.h"
#include "game/app/SaveDataUtil.h"

namespace zarvik {

namespace {

UserData::TimePoint LocalWallClock() {
    // The wall clock as read on the device: UTC shifted by the current offset
    // of the local zone, so daylight-saving changes move it as they would.
    auto now = std::chrono::system_clock::now();
    // Whole seconds serve only to look up the zone offset; the fraction stays in `now`. At 12:00
    // UTC in a zone one hour ahead, tm_gmtoff is 3600 and the result reads 13:00.
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return now + std::chrono::seconds(local.tm_gmtoff);
}

UserData::ClockFunction& CurrentClock() {
    static UserData::ClockFunction clock;
    return clock;
}

void DrawGroup(std::string& group, const std::vector<std::string>& candidates) {
    // Without candidates the group keeps its value, as groups 2 and 3 do with their default empty
    // lists.
    if (candidates.empty()) return;
    group = candidates[static_cast<std::size_t>(
        zk::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace

UserData::TimePoint UserData::Now() {
    const ClockFunction& clock = CurrentClock();
    return clock ? clock() : LocalWallClock();
}

void UserData::SetClock(ClockFunction clock) {
    CurrentClock() = std::move(clock);
}

// rewardedTime copies interstitialTime, which relies on interstitialTime being declared first in
// the class. Both start from one clock reading.
UserData::UserData() : interstitialTime(Now()), rewardedTime(interstitialTime) {}

std::unique_ptr<UserData> UserData::Load() {
    std::unique_ptr<UserData> user = SaveDataUtil::Load<UserData>(key);
    if (!user) {
        user = std::make_unique<UserData>();
        user->SetAbTest();
        // Saved at once so that the next start finds the same groups instead of drawing again.
        user->Save();
    }
    if (user->level < 0) user->level = 0;
    if (user->level > maxLevel) user->level = maxLevel;
    zk::Log::Editor("[ABTests]\nABTest1: " + user->abTest1 + "\nABTest2: " + user->abTest2 +
                    "\nABTest3: " + user->abTest3);
    return user;
}

void UserData::Save() {
    SaveDataUtil::Save(key, *this);
}

void UserData::SetAbTest() {
    DrawGroup(abTest1, abTest1List);
    DrawGroup(abTest2, abTest2List);
    DrawGroup(abTest3, abTest3List);
    if (abTest1 == "Inter_30") {
        interstitialDuration = 30;
    } else if (abTest1 == "Inter_50") {
        interstitialDuration = 50;
    } else if (abTest1 == "Inter_60") {
        interstitialDuration = 60;
    } else {
        interstitialDuration = 40;  // "Inter_40" and anything unknown
    }
}

void UserData::StartLevel() {
    // At index 0, the first level, nothing is switched on and nothing is written.
    if (level < 1) return;
    ui = true;
    banner = true;
    interstitial = true;
    Save();
}

void UserData::ClearLevel() {
    AdvanceLevel();
    Save();
}

void UserData::AdvanceLevel() {
    // Checking before adding keeps level + 1 within int32 even at the limit.
    if (level < maxLevel) level += 1;
}

bool UserData::RequestInterstitial() const {
    double elapsed = std::chrono::duration<double>(Now() - interstitialTime).count();
    // Strictly greater: with a duration of 40, exactly 40 seconds is not yet due.
    bool due = elapsed > static_cast<double>(interstitialDuration);
    zk::Log::Editor("[GameData.RequestInterstitial] " + std::string(due ? "True" : "False") +
                    " = " + zk::ShortestText(elapsed) + " > " +
                    zk::ShortestText(static_cast<double>(interstitialDuration)));
    return due;
}

void UserData::OnCompleteInterstitial() {
    interstitialTime = Now();
}

void UserData::OnCompleteReward() {
    rewardedTime = Now();
}

}  // namespace zarvik
