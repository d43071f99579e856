// Vibration: the bridge calls by API level with the duration in milliseconds
// and the default amplitude, the 0.2 s lock-out on real time, the user's
// switch, development runs, devices without a vibrator and bridge failures.
#include <gtest/gtest.h>

#include <set>

#include "game/audio/SdlVibratorBridge.h"
#include "game/audio/VibrationManager.h"
#include "tests/audio/game/AudioFixture.h"

namespace zarvik {
namespace {

/// A phone runtime that records every call; each handle it gives out must come back.
class RecordingBridge : public VibratorBridge {
public:
    int sdk = 30;
    bool hasService = true;
    bool hasVibrator = true;
    std::string failAt;  // call name that throws
    std::vector<std::string> calls;
    // Handles given out and not yet released. Since it is a set, releasing one twice, or releasing
    // one that was never given out, erases nothing and fails the check in Release.
    std::set<Handle> live;

    // The activity, the vibrator and the effect have the fixed handles 11, 22 and 33, so later
    // calls can tell when they are passed the wrong one.
    Handle CurrentActivity() override { return Give("currentActivity", 11); }
    Handle GetSystemService(Handle activity, std::string_view name) override {
        EXPECT_EQ(activity, 11u);
        // A missing service is a zero handle. Give does not enter it in the live set, so nobody
        // has to release it.
        return Give("getSystemService(" + std::string(name) + ")", hasService ? 22 : 0);
    }
    bool HasVibrator(Handle vibrator) override {
        EXPECT_EQ(vibrator, 22u);
        Call("hasVibrator");
        return hasVibrator;
    }
    int SdkInt() override {
        Call("SDK_INT");
        return sdk;
    }
    int DefaultAmplitude() override {
        Call("DEFAULT_AMPLITUDE");
        return -1;
    }
    Handle CreateOneShot(std::int64_t ms, int amplitude) override {
        return Give("createOneShot(" + std::to_string(ms) + "," + std::to_string(amplitude) + ")",
                    33);
    }
    void VibrateEffect(Handle vibrator, Handle effect) override {
        EXPECT_EQ(vibrator, 22u);
        EXPECT_EQ(effect, 33u);
        Call("vibrate(effect)");
    }
    void VibrateMilliseconds(Handle vibrator, std::int64_t ms) override {
        EXPECT_EQ(vibrator, 22u);
        Call("vibrate(" + std::to_string(ms) + ")");
    }
    void Release(Handle object) override { EXPECT_EQ(live.erase(object), 1u) << object; }
    void DefaultVibration() override { Call("defaultVibration"); }

private:
    // The name is recorded before the throw, so a failing call still shows in the list. The match
    // is by prefix: "vibrate" fails both vibrate(effect) and vibrate(100). An empty failAt has to
    // be ruled out first, because every string starts with the empty one.
    void Call(const std::string& name) {
        calls.push_back(name);
        if (!failAt.empty() && name.starts_with(failAt))
            throw VibratorBridgeError("boom in " + name);
    }
    // Call comes first: if it throws, no handle was handed out, and none may be left in the live
    // set.
    Handle Give(const std::string& name, Handle h) {
        Call(name);
        if (h) live.insert(h);
        return h;
    }
};

class VibrationTest : public test::AudioWorld {
protected:
    // The bridge is in place before Initialize runs. The log sink is swapped last, so the error
    // list starts with what the test itself causes.
    void SetUp() override {
        AudioWorld::SetUp();
        bridge = std::make_shared<RecordingBridge>();
        vibration = world.CreateGameObject("Vibration")->AddComponent<VibrationManager>();
        vibration->SetBridge(bridge);
        vibration->Initialize();
        previousSink = zk::Log::SetSink([this](zk::LogLevel level, std::string_view m) {
            if (level == zk::LogLevel::Error) errors.emplace_back(m);
        });
    }
    // The sink's lambda writes into this fixture's error list, so the old sink must be back before
    // the fixture is destroyed.
    void TearDown() override {
        zk::Log::SetSink(previousSink);
        AudioWorld::TearDown();
    }
    // Counts both forms of the vibrate call, with an effect or with milliseconds. The opening
    // bracket is part of the prefix, and each match adds 1.
    int Pulses() const {
        int n = 0;
        for (const auto& c : bridge->calls) n += c.starts_with("vibrate(");
        return n;
    }

    std::shared_ptr<RecordingBridge> bridge;
    VibrationManager* vibration = nullptr;
    std::vector<std::string> errors;
    zk::Log::Sink previousSink;
};

TEST_F(VibrationTest, CallsByApiLevel) {
    using Calls = std::vector<std::string>;
    // The calls that come before the choice by API level, in their order. They are the same in all
    // four cases.
    const Calls prefix{"currentActivity", "getSystemService(vibrator)", "hasVibrator", "SDK_INT"};
    struct Case {
        int sdk;
        float seconds;
        Calls tail;
    };
    // Levels 25 and 26 stand on the two sides of the switch from plain milliseconds to effects.
    // The duration is seconds times 1000 as a whole number: 0.25 gives 250, and 0.0999 gives 99.9,
    // which becomes 99.
    const Case cases[] = {
        {26, 0.1f, {"DEFAULT_AMPLITUDE", "createOneShot(100,-1)", "vibrate(effect)"}},
        {33, 0.25f, {"DEFAULT_AMPLITUDE", "createOneShot(250,-1)", "vibrate(effect)"}},
        {25, 0.1f, {"vibrate(100)"}},
        {19, 0.0999f, {"vibrate(99)"}},  // truncated, not rounded
    };
    for (const Case& c : cases) {
        bridge->calls.clear();
        bridge->sdk = c.sdk;
        // PlayAndroid is called directly, so the lock-out of Play does not swallow the later
        // cases.
        vibration->PlayAndroid(c.seconds);
        Calls expected = prefix;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(bridge->calls, expected) << "API " << c.sdk;
        EXPECT_TRUE(bridge->live.empty()) << "API " << c.sdk << ": handles not released";
    }
    EXPECT_TRUE(errors.empty());
}

// Times are real seconds after the first pulse: the request at 0.1 is dropped, at 0.15 the state
// is still locked, and at 0.25 a new pulse passes. At a time scale of 0.1 those 0.25 s are just
// 0.025 s of game time, so a lock-out on scaled time would drop the last request too.
TEST_F(VibrationTest, LockOutRunsOnRealTime) {
    world.clock().timeScale = 0.1f;  // slow motion must not stretch it
    vibration->Play(0.1f);
    EXPECT_EQ(Pulses(), 1);
    Frame(0.05);
    Frame(0.05);
    vibration->Play(0.1f);  // 0.1 s after the first: dropped, not delayed
    Frame(0.05);
    EXPECT_TRUE(vibration->state.IsMain(VibrationManager::State_LockOut));
    Frame(0.05);
    Frame(0.05);
    vibration->Play(0.1f);  // 0.25 s after the first
    EXPECT_EQ(Pulses(), 2);
    // Half a second more without a request: a dropped one that had been queued would show up here
    // as a third pulse.
    for (int f = 0; f < 10; ++f) Frame(0.05);
    EXPECT_EQ(Pulses(), 2);
}

// With the switch off or in development mode, the bridge is not even asked for the activity. The
// last request follows in the same frame and must pulse, which proves that the two refused ones
// left no lock-out behind.
TEST_F(VibrationTest, SwitchedOffOrInDevelopmentNothingHappens) {
    user.vibration = false;
    vibration->Play(0.1f);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_TRUE(vibration->state.IsMain(VibrationManager::State_Ready));  // no lock-out either
    user.vibration = true;
    zk::Log::SetDevMode(true);
    vibration->Play(0.1f);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_TRUE(vibration->state.IsMain(VibrationManager::State_Ready));
    zk::Log::SetDevMode(false);
    vibration->Play(0.1f);
    EXPECT_EQ(Pulses(), 1);
}

// The call list shows where the attempt stops: after hasVibrator when the answer is no, and before
// it when the service handle is 0. The activity handle has to be released in both cases, the
// vibrator handle in the first.
TEST_F(VibrationTest, NoVibratorOrNoServiceEndsQuietly) {
    bridge->hasVibrator = false;
    vibration->PlayAndroid(0.1f);
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{
                                 "currentActivity", "getSystemService(vibrator)", "hasVibrator"}));
    bridge->calls.clear();
    bridge->hasService = false;
    vibration->PlayAndroid(0.1f);
    EXPECT_EQ(bridge->calls,
              (std::vector<std::string>{"currentActivity", "getSystemService(vibrator)"}));
    EXPECT_TRUE(bridge->live.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(VibrationTest, BridgeFailuresAreLoggedAndHandlesReleased) {
    // The three failures strike with different handles open. At SDK_INT and createOneShot the
    // activity and the vibrator are held, and at vibrate the effect as well. The default level of
    // 30 leads through the effect calls.
    for (const char* failing : {"createOneShot", "vibrate", "SDK_INT"}) {
        bridge->calls.clear();
        errors.clear();
        bridge->failAt = failing;
        vibration->PlayAndroid(0.1f);
        ASSERT_EQ(errors.size(), 1u) << failing;
        EXPECT_TRUE(
            errors[0].starts_with("[VibrationManager.Play] boom in " + std::string(failing)))
            << errors[0];
        EXPECT_TRUE(bridge->live.empty()) << failing;
    }
}

// The default vibration comes in addition to the timed call, not in its place: -1 s still reaches
// the bridge as -1000 ms, as the last call.
TEST_F(VibrationTest, NegativeDurationPlaysTheDefaultVibrationFirst) {
    bridge->sdk = 25;
    vibration->Play(-1.0f);
    ASSERT_FALSE(bridge->calls.empty());
    EXPECT_EQ(bridge->calls.front(), "defaultVibration");
    EXPECT_EQ(bridge->calls.back(), "vibrate(-1000)");
}

}  // namespace
}  // namespace zarvik

namespace zarvik {
namespace {

// The desktop bridge on a machine with no game controller: a request passes
// through SDL and ends at "no vibrator" without an error.
TEST_F(VibrationTest, DesktopBridgeWithoutAControllerIsQuiet) {
    auto desktop = std::make_shared<SdlVibratorBridge>();
    vibration->SetBridge(desktop);
    const auto vibrator = desktop->GetSystemService(desktop->CurrentActivity(), "vibrator");
    // With a rumble controller connected the request would not end at "no vibrator", so the test
    // has nothing to show and is skipped.
    if (vibrator && desktop->HasVibrator(vibrator))
        GTEST_SKIP() << "a rumble controller is connected";
    vibration->Play(0.1f);
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(desktop->SdkInt(), VibratorBridge::kOneShotApiLevel);
    // The arguments are checked even though no device is there: a duration of 0 ms and an
    // amplitude of 256 both throw.
    EXPECT_THROW(desktop->CreateOneShot(0, -1), VibratorBridgeError);
    EXPECT_THROW(desktop->CreateOneShot(100, 256), VibratorBridgeError);
}

}  // namespace
}  // namespace zarvik
