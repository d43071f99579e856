/*
 * Checks how ManualCoroutine steps a Routine by hand, one MoveNext per step, and what each kind of
 * yielded value costs in steps. Small routines write to a trace, a counter or a flag through
 * references, and the tests compare these after construction and after each call. The
 * constructor's optional first run counts as step 1 throughout. Timed waits read the frame time
 * that the fixture sets, while the world is not ticked. The later tests cover waiting on several
 * routines, waiting on a predicate, replacing a running coroutine and reusing frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/app/ManualCoroutine.h"

namespace zarvik {
namespace {

// A world whose clock the test sets by hand; waits read it through zk::Time.
class ManualCoroutineTest : public ::testing::Test {
protected:
    // The values stay until the next call because no test here ticks the world, so each step sees
    // the same frame time.
    void SetFrameTime(float scaled, float unscaled) {
        world_.clock().deltaTime = scaled;
        world_.clock().unscaledDeltaTime = unscaled;
    }
    // Steps `co` (already stepped once by its constructor, which counts as
    // step 1) until it finishes; returns the number of the last step.
    static int RunToEnd(ManualCoroutine& co, int& step, int limit = 100) {
        while (step < limit) {
            // Raised before the call, because the routines hold a reference to the same counter
            // and record it while they run. A result of -1 means the limit was reached first.
            ++step;
            if (!co.MoveNext()) return step;
        }
        return -1;
    }
    zk::World world_;
};

// Yields an empty pointer and then a default Wait, to show that each of them costs one step.
Routine YieldNothingTwice(std::vector<std::string>& trace) {
    trace.push_back("a");
    co_yield nullptr;
    trace.push_back("b");
    co_yield Wait{};
    trace.push_back("c");
}

TEST_F(ManualCoroutineTest, ConstructorRunsToFirstWaitAndEachCallToTheNext) {
    std::vector<std::string> trace;
    // With false the body does not start, so the trace stays empty until someone steps it.
    ManualCoroutine lazy(YieldNothingTwice(trace), false);
    EXPECT_TRUE(trace.empty());

    ManualCoroutine co(YieldNothingTwice(trace), true);
    EXPECT_EQ(trace, std::vector<std::string>({"a"}));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(trace, std::vector<std::string>({"a", "b"}));
    EXPECT_FALSE(co.MoveNext());
    EXPECT_EQ(trace, std::vector<std::string>({"a", "b", "c"}));
    EXPECT_TRUE(co.finished());
    // Stepping a finished coroutine is allowed and goes on returning false.
    EXPECT_FALSE(co.MoveNext());
}

Routine Leaf(std::vector<std::string>& trace, bool waits) {
    trace.push_back("leaf");
    if (waits) co_yield nullptr;
    trace.push_back("leaf end");
}

// Yielding a routine runs it as a child: the code after the yield waits until the child has ended.
Routine Middle(std::vector<std::string>& trace, bool leafWaits) {
    trace.push_back("middle");
    co_yield Leaf(trace, leafWaits);
    trace.push_back("middle end");
}

Routine Outer(std::vector<std::string>& trace, bool leafWaits) {
    trace.push_back("outer");
    co_yield Middle(trace, leafWaits);
    trace.push_back("outer end");
    // The one wait of its own at this level. It separates the end of the nested calls from the
    // last entry.
    co_yield nullptr;
    trace.push_back("done");
}

TEST_F(ManualCoroutineTest, NestedRoutinesRunAtOnceAndFinishingCostsNoStep) {
    struct Case {
        bool leafWaits;
        std::vector<std::string> firstStep;
        std::vector<std::string> secondStep;
        bool waitingAfterSecond;
    };
    // If the leaf does not wait, the constructor runs down three levels and back up to the outer
    // routine's own wait, leaving just "done". If it waits, the second step ends leaf and middle
    // and reaches that outer wait, so the coroutine is still unfinished.
    const Case cases[] = {
        {false,
         {"outer", "middle", "leaf", "leaf end", "middle end", "outer end"},
         {"done"},
         false},
        {true, {"outer", "middle", "leaf"}, {"leaf end", "middle end", "outer end"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> trace;
        ManualCoroutine co(Outer(trace, c.leafWaits), true);
        EXPECT_EQ(trace, c.firstStep) << "leaf waits " << c.leafWaits;
        trace.clear();
        EXPECT_EQ(co.MoveNext(), c.waitingAfterSecond);
        EXPECT_EQ(trace, c.secondStep) << "leaf waits " << c.leafWaits;
    }
}

template <class T>
Routine YieldValue(T value, bool& after) {
    co_yield std::move(value);
    after = true;
    // Keeps the coroutine unfinished after the flag is set, so MoveNext still returns true in the
    // step where the flag changes.
    co_yield nullptr;
}

TEST_F(ManualCoroutineTest, NumbersWaitScaledSeconds) {
    // `resumesAt` is the step in which the code after the yield runs; the
    // constructor's step is step 1, so a plain wait resumes at step 2.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // flag comes in as an argument.
        Routine (*make)(bool&);
        float scaledDt;
        int resumesAt;
    };
    // A number is a wait of floor(seconds / dt) + 1 steps, counted on from step 1. For 0.5 at 0.25
    // that is 3 waits, so the code resumes in step 4; 2 at 0.5 gives 5 waits and step 6. A
    // negative number does not wait at all.
    const Case cases[] = {
        {"int 0", [](bool& a) { return YieldValue(0, a); }, 0.25f, 2},
        {"float 0.5 at 0.25", [](bool& a) { return YieldValue(0.5f, a); }, 0.25f, 4},
        {"int 2 at 0.5", [](bool& a) { return YieldValue(2, a); }, 0.5f, 6},
        {"float 0.3 at 0.25", [](bool& a) { return YieldValue(0.3f, a); }, 0.25f, 3},
        {"negative", [](bool& a) { return YieldValue(-1.0f, a); }, 0.25f, 1},
        {"nothing", [](bool& a) { return YieldValue(nullptr, a); }, 0.25f, 2},
    };
    for (const Case& c : cases) {
        SetFrameTime(c.scaledDt, 100.0f);  // unscaled time must not count
        bool after = false;
        ManualCoroutine co(c.make(after), true);
        int step = 1;
        // Stops at the first step in which the flag is set; the bound keeps a wait that does not
        // end from hanging the test.
        while (!after && step < 50) {
            ++step;
            ASSERT_TRUE(co.MoveNext()) << c.what;
        }
        EXPECT_EQ(step, c.resumesAt) << c.what;
    }
}

TEST_F(ManualCoroutineTest, OtherValuesAreIgnoredAndAdvancedAtOnce) {
    bool after = false;
    ManualCoroutine co(YieldValue(std::string("not a wait"), after), true);
    EXPECT_TRUE(after);  // same step
    bool afterChar = false;
    // A char converts to a number in C++, yet it is not taken as seconds: the routine runs on in
    // the same step.
    ManualCoroutine co2(YieldValue('x', afterChar), true);
    EXPECT_TRUE(afterChar);
    bool afterNull = false;
    ManualCoroutine co3(YieldValue(Routine(), afterNull), true);
    EXPECT_FALSE(afterNull);  // a null routine is "nothing": a wait
    EXPECT_TRUE(co3.MoveNext());
    EXPECT_TRUE(afterNull);
}

TEST_F(ManualCoroutineTest, CoWaitCountsStepsAndChoosesTheTimeBase) {
    struct Case {
        float duration;
        bool unscaled;
        int waits;
    };
    // Scaled 0.5 s per step, unscaled 0.125 s: floor(duration / dt) + 1 steps.
    const Case cases[] = {
        {0, false, 1}, {0.25f, false, 1}, {1, false, 3},    {0.25f, true, 3},
        {1, true, 9},  {-0.1f, false, 0}, {-0.1f, true, 0},
    };
    // Both values are exact in binary, so the counts do not hang on rounding. Scaled, 1 / 0.5 = 2
    // and one more makes 3 waits; unscaled, 1 / 0.125 = 8 makes 9.
    SetFrameTime(0.5f, 0.125f);
    for (const Case& c : cases) {
        // Steps the wait directly as a Routine, without a ManualCoroutine around it, so no step is
        // taken at construction.
        Routine wait = ManualCoroutine::CoWait(c.duration, c.unscaled);
        int waits = 0;
        while (wait.MoveNext() && waits < 100) ++waits;
        EXPECT_EQ(waits, c.waits) << c.duration << " unscaled " << c.unscaled;
    }
}

TEST_F(ManualCoroutineTest, CoWaitPausesWhileTheFrameTimeIsZero) {
    SetFrameTime(0, 0);
    Routine wait = ManualCoroutine::CoWait(0.1f, false);
    // With no time passing the wait neither ends nor gets closer to its end, as in a paused game.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(wait.MoveNext());
    SetFrameTime(0.2f, 0.2f);
    EXPECT_TRUE(wait.MoveNext());
    EXPECT_FALSE(wait.MoveNext());
}

// Notes the step in which its last wait was over, read through the reference that the test's loop
// advances.
Routine WaitSteps(int steps, int& step, int& endedAt) {
    for (int i = 0; i < steps; ++i) co_yield nullptr;
    endedAt = step;
}

Routine SideBySide(int& step, int& shortEnd, int& longEnd, int& parentEnd) {
    std::vector<Routine> both;
    both.push_back(WaitSteps(1, step, shortEnd));
    both.push_back(WaitSteps(3, step, longEnd));
    co_yield ManualCoroutine::CoWait(std::move(both));
    parentEnd = step;
}

TEST_F(ManualCoroutineTest, CoWaitOverRoutinesFinishesWithTheLongest) {
    // Starts at 1 for the constructor's step. The -1 values mark a routine that has not ended.
    int step = 1, shortEnd = -1, longEnd = -1, parentEnd = -1;
    ManualCoroutine co(SideBySide(step, shortEnd, longEnd, parentEnd), true);
    int last = RunToEnd(co, step);
    // Each routine is stepped twice in the first step (wrapped, then the
    // first pass), so the one-step routine ends at once and the three-step one
    // in step 3.
    EXPECT_EQ(shortEnd, 1);
    // Three waits need four calls to get past: two fall in step 1, one in step 2 and the last in
    // step 3. The parent resumes in that same step.
    EXPECT_EQ(longEnd, 3);
    EXPECT_EQ(parentEnd, longEnd);
    EXPECT_EQ(last, 3);
}

// Ends with count at waits + 1, one for each time it was resumed, so an extra or a missing step is
// visible.
Routine CountSteps(int& count, int waits) {
    for (int i = 0; i < waits; ++i) {
        ++count;
        co_yield nullptr;
    }
    ++count;
}

TEST_F(ManualCoroutineTest, CoWaitOverManualCoroutinesStepsEachOncePerStep) {
    int a = 0, b = 0;
    std::vector<ManualCoroutine> list;
    // Created without a first run, so the passes of CoWait are the only steps these coroutines
    // get.
    list.emplace_back(CountSteps(a, 1), false);
    list.emplace_back(CountSteps(b, 3), false);
    Routine all = ManualCoroutine::CoWait(std::move(list));
    int waits = 0;
    while (all.MoveNext()) ++waits;
    // The shorter one ends in the second pass and its count stays at 2 while the other goes on to
    // 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(waits, 3);  // the fourth pass finds every one finished
}

// The predicate returns true for as long as the wait should go on; false ends it.
Routine UntilThenMark(std::function<bool()> wait, bool& after) {
    co_yield ManualCoroutine::CoWaitUntil(std::move(wait));
    after = true;
}

TEST_F(ManualCoroutineTest, CoWaitUntilAsksOncePerStep) {
    bool after = false;
    ManualCoroutine now(UntilThenMark([] { return false; }, after), true);
    EXPECT_TRUE(after);  // finished in the step it was yielded
    EXPECT_TRUE(now.finished());

    int calls = 0;
    bool after2 = false;
    // Asked once at construction and once per step: 1 < 3 and 2 < 3 keep waiting, 3 < 3 ends the
    // wait and the routine finishes in that step.
    ManualCoroutine later(UntilThenMark([&] { return ++calls < 3; }, after2), true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(later.MoveNext());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(later.MoveNext());
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(after2);
}

TEST_F(ManualCoroutineTest, NullRoutineNeverRuns) {
    ManualCoroutine co(Routine(), true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(co.MoveNext());
}

TEST_F(ManualCoroutineTest, ReplacingAnUnfinishedCoroutineAbandonsIt) {
    std::vector<std::string> trace;
    ManualCoroutine co(Outer(trace, true), true);
    // The new coroutine runs to its first wait before the assignment, which adds "a". The old one
    // is dropped where it stood, so its "leaf end" and the entries after it do not appear.
    co = ManualCoroutine(YieldNothingTwice(trace), true);
    EXPECT_EQ(trace, std::vector<std::string>({"outer", "middle", "leaf", "a"}));
    EXPECT_TRUE(co.MoveNext());
    EXPECT_EQ(trace.back(), "b");
}

TEST_F(ManualCoroutineTest, RestartedRoutinesReuseTheirFrames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frames are not recycled under AddressSanitizer";
#else
    SetFrameTime(0.1f, 0.1f);
    auto cycle = [] {
        // Declared before the coroutine that refers to it, so it is still alive when the coroutine
        // is destroyed.
        int count = 0;
        ManualCoroutine co(CountSteps(count, 2), true);
        while (co.MoveNext()) {
        }
        ManualCoroutine waits(ManualCoroutine::CoWait(0.2f, false), true);
        while (waits.MoveNext()) {
        }
    };
    // The first round may allocate frames. The counter is read after it, so the following 50
    // rounds must manage with the frames already there.
    cycle();
    std::size_t before = Routine::heapFrameAllocations();
    for (int i = 0; i < 50; ++i) cycle();
    EXPECT_EQ(Routine::heapFrameAllocations(), before);
#endif
}

}  // namespace
}  // namespace zarvik
