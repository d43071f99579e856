/*
 * Exercises three small state machines that pair a current state with a clock and a changed flag,
 * checking their fields directly after short sequences of calls. Setting a state puts the clock at
 * 0 and, for IntState and StringState, the previous time at -1; AddTime then moves both forward,
 * so a threshold test asks whether the last step passed a given moment. IntState counts the end of
 * the step as inside, while StringState leaves out both ends. Consuming a flag lowers it, so the
 * order of Consume calls within a test matters. StringState also reports unknown names through the
 * error log, which LogCapture collects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/IntState.h"
#include "game/app/StateValue.h"
#include "game/app/StringState.h"

namespace zarvik {
namespace {

// Captures error logs for the duration of a test.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the capture has to stay at one address while it
    // is installed. Declare it before the state machine under test, since StringState can already
    // log from its constructor.
    LogCapture() {
        previous_ = zk::Log::SetSink([this](zk::LogLevel level, std::string_view message) {
            // Lower levels are dropped, so tests can count entries exactly. The message arrives as
            // a view and is copied into a string that outlives the log call.
            if (level == zk::LogLevel::Error) errors.emplace_back(message);
        });
    }
    // Puts the earlier sink back while errors still exists, because members are destroyed only
    // after this body has run.
    ~LogCapture() { zk::Log::SetSink(std::move(previous_)); }
    std::vector<std::string> errors;

private:
    zk::Log::Sink previous_;
};

// A new machine starts with its flags raised, so an owner's entry code runs for state 0 too. Its
// clocks do not fire at 0, though, unlike those of a machine that went through SetMain or Reset.
TEST(IntState, FreshMachineRaisesBothFlagsOnceButNoTriggerAtZero) {
    IntState s;
    EXPECT_EQ(s.state(), 0);
    EXPECT_FALSE(s.HasTriggerMain(0));
    EXPECT_FALSE(s.HasTriggerSub(0));
    EXPECT_TRUE(s.ConsumeMainChanged());
    EXPECT_FALSE(s.ConsumeMainChanged());
    EXPECT_TRUE(s.ConsumeSubChanged());
    EXPECT_FALSE(s.ConsumeSubChanged());
}

// The interval is open at the previous time and closed at the current one. After SetMain it is
// (-1, 0], so 0 fires and -1 does not; a step of 0.016 makes it (0, 0.016], and the next one
// (0.016, 0.032].
TEST(IntState, TriggerCoversHalfOpenIntervalOfLastStep) {
    IntState s;
    s.SetMain(3);
    EXPECT_TRUE(s.IsMain(3));
    EXPECT_FLOAT_EQ(s.time(), 0);

    struct Case {
        float threshold;
        bool expected;
    };
    // One table serves both clocks, because SetMain restarts the sub clock together with the main
    // one and AddTime advances the two equally.
    auto expectTriggers = [&](const char* when, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(s.HasTriggerMain(c.threshold), c.expected) << when << " t=" << c.threshold;
            EXPECT_EQ(s.HasTriggerSub(c.threshold), c.expected) << when << " sub t=" << c.threshold;
        }
    };
    expectTriggers("right after set", {{0, true}, {0.1f, false}, {-1, false}});
    s.AddTime(0.016f);
    expectTriggers("after one step", {{0, false}, {0.01f, true}, {0.016f, true}, {0.02f, false}});
    s.AddTime(0.016f);
    expectTriggers("after two steps",
                   {{0.01f, false}, {0.016f, false}, {0.03f, true}, {0.032f, true}});
    // A zero step makes the previous time equal to the current one, leaving an empty interval, so
    // a threshold that fired before does not fire twice.
    s.AddTime(0);
    expectTriggers("after a zero step", {{0.032f, false}, {0.03f, false}});
}

TEST(IntState, OneLargeStepReportsEveryThresholdInside) {
    IntState s;
    s.SetMain(1);
    s.AddTime(5);
    // The single step covers (0, 5], so 5.0 counts as reached while 0.0 belongs to the moment
    // before the step.
    for (float t : {0.001f, 1.0f, 2.5f, 4.999f, 5.0f}) EXPECT_TRUE(s.HasTriggerMain(t)) << t;
    for (float t : {0.0f, 5.001f}) EXPECT_FALSE(s.HasTriggerMain(t)) << t;
}

TEST(IntState, OwnerPatternSeesEachThresholdExactlyOnce) {
    // Entry, threshold tests, AddTime last: with steps that skip over the
    // thresholds, each one fires in exactly one update and 0 never fires.
    IntState s;
    s.SetMain(2);
    s.ConsumeMainChanged();
    // This step stands for the update that entered the state. It moves the interval from (-1, 0]
    // to (0, 0.3] before the first threshold test, which is why 0 is never seen in the loop.
    s.AddTime(0.3f);
    const float thresholds[] = {0.0f, 0.5f, 1.0f, 1.05f};
    int fired[4] = {};
    for (int frame = 0; frame < 10; ++frame) {
        // With steps of 0.3, 0.5 falls in (0.3, 0.6], while 1.0 and 1.05 both fall in (0.9, 1.2]
        // and fire in the same frame.
        for (int i = 0; i < 4; ++i) fired[i] += s.HasTriggerMain(thresholds[i]) ? 1 : 0;
        s.AddTime(0.3f);
    }
    EXPECT_EQ(fired[0], 0);
    EXPECT_EQ(fired[1], 1);
    EXPECT_EQ(fired[2], 1);
    EXPECT_EQ(fired[3], 1);
}

TEST(IntState, SettingCurrentStateRestartsIt) {
    IntState s;
    s.SetMain(4);
    s.SetSub(2);
    s.AddTime(3);
    s.ConsumeMainChanged();
    s.ConsumeSubChanged();
    // Setting main state 4 again is not skipped as a no-op: it raises both flags, drops sub state
    // 2 back to 0 and restarts both clocks.
    s.SetMain(4);
    EXPECT_TRUE(s.mainChanged);
    EXPECT_TRUE(s.subChanged);
    EXPECT_EQ(s.subState, 0);
    EXPECT_FLOAT_EQ(s.mainTime, 0);
    EXPECT_FLOAT_EQ(s.subTime, 0);
    EXPECT_FLOAT_EQ(s.prevMainTime, -1);
    EXPECT_FLOAT_EQ(s.prevSubTime, -1);
}

TEST(IntState, SetSubRestartsOnlyTheSubClock) {
    IntState s;
    s.SetMain(1);
    s.ConsumeMainChanged();
    s.AddTime(10);
    s.SetSub(2);
    EXPECT_EQ(s.subState, 2);
    EXPECT_FLOAT_EQ(s.subTime, 0);
    EXPECT_FLOAT_EQ(s.prevSubTime, -1);
    EXPECT_FLOAT_EQ(s.mainTime, 10);
    EXPECT_FALSE(s.mainChanged);
    EXPECT_TRUE(s.ConsumeSubChanged());
    EXPECT_TRUE(s.HasTriggerSub(0));
    // The main interval is still (0, 10], which excludes 0, while the restarted sub interval is
    // (-1, 0], which includes it.
    EXPECT_FALSE(s.HasTriggerMain(0));
    s.AddSub();
    EXPECT_EQ(s.subState, 3);
    EXPECT_EQ(s.mainState, 1);
}

TEST(IntState, AddMainAndReset) {
    IntState s;
    s.SetMain(4);
    s.SetSub(7);
    s.ConsumeMainChanged();
    s.ConsumeSubChanged();
    // Moving from main state 4 to 5 also clears sub state 7, so a sub state never carries over
    // into the next main state here.
    s.AddMain();
    EXPECT_EQ(s.state(), 5);
    EXPECT_EQ(s.subState, 0);
    EXPECT_TRUE(s.ConsumeMainChanged());
    s.AddTime(1);
    s.Reset();
    EXPECT_EQ(s.state(), 0);
    EXPECT_TRUE(s.mainChanged);
    EXPECT_TRUE(s.subChanged);
    EXPECT_TRUE(s.HasTriggerMain(0));
}

// Unlike IntState, a new StringState does not announce its first state: the flag starts lowered
// and there is no previous name.
TEST(StringState, StartsInFirstNameWithFlagLowered) {
    LogCapture log;
    StringState s({"Idle", "Throw"});
    ASSERT_TRUE(s.state().has_value());
    EXPECT_EQ(*s.state(), "Idle");
    EXPECT_FALSE(s.prevState.has_value());
    EXPECT_FALSE(s.ConsumeChanged());
    EXPECT_TRUE(s.IsEqual("Idle"));
    EXPECT_FALSE(s.IsEqual("Throw"));
    EXPECT_TRUE(log.errors.empty());
}

TEST(StringState, UnknownNameIsLoggedAndUsedAnyway) {
    LogCapture log;
    StringState s({"Idle", "Throw"});
    s.SetState("Jump");
    // The list of names serves as a check and not as a filter: an unlisted name costs one error
    // entry, yet the transition still happens.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "[StringState.SetState] 引数未定義:Jump 引数候補: [Idle, Throw]");
    EXPECT_EQ(*s.state(), "Jump");
    EXPECT_EQ(*s.prevState, "Idle");
    EXPECT_TRUE(s.ConsumeChanged());
    EXPECT_TRUE(s.IsEqual("Jump"));  // logs again, still answers
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(StringState, EverySetClearsScratchValuesAndRestartsClock) {
    LogCapture log;
    StringState s({"Idle", "Throw"});
    // The sequence covers a change, a repeat of the current name and a change back, so the
    // clearing is shown not to depend on the name being different.
    for (const char* next : {"Throw", "Throw", "Idle"}) {
        s.boolValue = true;
        s.stringValue = "x";
        s.intValue = 7;
        s.floatValue = 2.5f;
        s.AddTime(1);
        s.SetState(next);
        EXPECT_FALSE(s.boolValue) << next;
        EXPECT_EQ(s.stringValue, "") << next;
        EXPECT_EQ(s.intValue, 0) << next;
        EXPECT_FLOAT_EQ(s.floatValue, 0) << next;
        EXPECT_FLOAT_EQ(s.time(), 0) << next;
        EXPECT_FLOAT_EQ(s.prevTime, -1) << next;
        EXPECT_TRUE(s.ConsumeChanged()) << next;
    }
    EXPECT_EQ(*s.prevState, "Throw");
    EXPECT_TRUE(log.errors.empty());
}

TEST(StringState, TriggerBoundsAreBothStrict) {
    StringState s({"A", "B"});
    s.SetState("B");
    EXPECT_FALSE(s.HasTrigger(0));  // (-1, 0) excludes 0
    s.AddTime(0.5f);
    EXPECT_TRUE(s.HasTrigger(0.2f));
    EXPECT_FALSE(s.HasTrigger(0));
    EXPECT_FALSE(s.HasTrigger(0.5f));
    s.AddTime(0.5f);
    // The steps gave (0, 0.5) and then (0.5, 1.0), so a threshold of exactly 0.5 is in neither and
    // never fires. Choose thresholds that cannot coincide with a step end.
    EXPECT_FALSE(s.HasTrigger(0.5f));  // the threshold sat on a step boundary
    EXPECT_TRUE(s.HasTrigger(0.75f));
}

TEST(StringState, EmptyListLogsAndNeverMatches) {
    LogCapture log;
    StringState s({});
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "[StringState.New] No states");
    EXPECT_FALSE(s.state().has_value());
    // The comparison logs as well, since the empty name is not in the empty list; that makes the
    // second error after the constructor's own.
    EXPECT_FALSE(s.IsEqual(""));  // null never equals, not even the empty name
    EXPECT_EQ(log.errors.size(), 2u);
}

enum class Eye { Open, Closed, Dead };

// Set stores the old value as previous even when both are equal, so after the second Set(Closed)
// the previous state is Closed and no longer Open. The flag and clock restart both times.
TEST(StateValue, SetRecordsPreviousAndRestartsWithoutComparing) {
    StateValue<Eye> s;
    EXPECT_EQ(s.state(), Eye::Open);
    EXPECT_FALSE(s.hasChanged);
    s.time = 3;
    s.Set(Eye::Closed);
    EXPECT_EQ(s.prevState, Eye::Open);
    EXPECT_EQ(s.state(), Eye::Closed);
    EXPECT_TRUE(s.hasChanged);
    EXPECT_FLOAT_EQ(s.time, 0);
    s.hasChanged = false;
    s.time = 1;
    s.Set(Eye::Closed);
    EXPECT_EQ(s.prevState, Eye::Closed);
    EXPECT_TRUE(s.hasChanged);
    EXPECT_FLOAT_EQ(s.time, 0);
}

}  // namespace
}  // namespace zarvik
