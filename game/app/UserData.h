#pragma once
// The persistent user record: level index, switches, ad flags, review state,
// A/B groups, render-resolution ratio and the interstitial pacing clock. One
// instance lives for the whole run (Registries::user); callers Save after changes
// that must survive. Stored as one JSON object under "user_data" in zk::Prefs
// through SaveDataUtil. Dates are the local wall clock, read through a clock
// function that tests replace.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarvik {

class UserData {
public:
    using TimePoint = std::chrono::system_clock::time_point;  // local wall-clock time
    using ClockFunction = std::function<TimePoint()>;

    static constexpr const char* key = "user_data";
    /// The level index stops growing here, so that the 1-based level number
    /// (level + 1) handed to analytics and the HUD still fits an int32.
    static constexpr std::int32_t maxLevel = INT32_MAX - 1;

    std::int32_t level = 0;
    bool sound = true;
    bool vibration = true;
    bool banner = false;
    bool interstitial = false;
    bool rewarded = false;  // nothing switches it on
    bool ui = false;
    bool reviewed = false;
    std::int32_t requestReviewTime = 3600;  // seconds of counted play time
    // Not persisted: after a restart the pacing clock starts at the load.
    TimePoint interstitialTime;
    TimePoint rewardedTime;
    float interstitialDuration = 40;     // seconds between interstitials; not persisted
    std::int32_t interstitialCount = 0;  // this run only
    std::string adjustAdId;              // this run only; empty until the SDK answers
    std::string abTest1;
    std::vector<std::string> abTest1List{"Inter_40"};
    std::string abTest2;
    std::vector<std::string> abTest2List;
    std::string abTest3;
    std::vector<std::string> abTest3List;
    bool created = true;  // created in this run and not yet reported
    float resolutionRatio = 0.5f;

    UserData();

    /// The stored record, or a new one (groups drawn and saved) when there is
    /// none or it is unreadable. A level outside 0..maxLevel is brought into
    /// it in memory.
    static std::unique_ptr<UserData> Load();
    void Save();
    /// Draws the A/B groups and the interstitial spacing of group 1.
    void SetAbTest();
    /// From level index 1 on: switches the HUD, banners and interstitials on and saves.
    void StartLevel();
    void ClearLevel();
    /// level + 1, stopping at maxLevel; not saved.
    void AdvanceLevel();
    void FailLevel() {}
    void RetryLevel() {}
    /// True once more than `interstitialDuration` seconds have passed since
    /// the last interstitial (or the load).
    bool RequestInterstitial() const;
    void OnCompleteInterstitial();
    void OnCompleteReward();

    /// The wall clock every date of the record reads.
    static TimePoint Now();
    /// Replaces the clock (tests); an empty function restores the local wall clock.
    static void SetClock(ClockFunction clock);

    /// The persisted fields, in the order of the stored JSON.
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("sound", sound);
        v("vibration", vibration);
        v("banner", banner);
        v("interstitial", interstitial);
        v("rewarded", rewarded);
        v("ui", ui);
        v("reviewed", reviewed);
        v("requestReviewTime", requestReviewTime);
        v("abTest1", abTest1);
        v("abTest1List", abTest1List);
        v("abTest2", abTest2);
        v("abTest2List", abTest2List);
        v("abTest3", abTest3);
        v("abTest3List", abTest3List);
        v("created", created);
        v("resolutionRatio", resolutionRatio);
    }
};

}  // namespace zarvik
