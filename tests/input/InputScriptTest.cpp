/*
 * Replays short input scripts with no window or world and checks which platform events come out in
 * which frame. Accepted scripts go through Replay, which parses the text, advances it with a
 * running clock and keeps the frames that delivered something. The tests therefore index the
 * records by order of delivery and read the frame number from the record itself. The last test
 * covers text and a file path that must be refused with a message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

namespace zk {
namespace {

// A frame that delivered at least one event; the number is the 1-based one handed to Advance.
struct Frame {
    int frame;
    std::vector<PlatformEvent> events;
};

/// Replays a script at a fixed frame time on a 540 x 960 screen.
std::vector<Frame> Replay(const std::string& text, int frames, double dt = 1.0 / 60.0) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a parse failure is
    // recorded here and an empty list goes back.
    EXPECT_TRUE(script) << error;
    std::vector<Frame> out;
    if (!script) return out;
    double time = 0;
    for (int f = 1; f <= frames; ++f) {
        // The clock moves before Advance, so frame 1 is at dt, not 0. Summing dt keeps the
        // rounding error that the 0.2 s step below has to tolerate.
        time += dt;
        Frame fr{f, {}};
        script->Advance(f, time, 540, 960, fr.events);
        if (!fr.events.empty()) out.push_back(std::move(fr));
    }
    return out;
}

// A plain time counts from the start of the script and a + time from the step before: +2f after 3f
// is frame 5, while 0.2s is not added to that 5.
TEST(InputScript, DeliversStepsInTheirFramesAndInFileOrder) {
    auto frames = Replay(R"(
        # press, nudge and release within two frames
        3f down 100 200
        3f move 110 200     # same frame, after the press
        +2f up
        0.2s key Space down
    )",
                         30);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].frame, 3);
    ASSERT_EQ(frames[0].events.size(), 2u);
    EXPECT_EQ(frames[0].events[0].kind, PlatformEventKind::PointerDown);
    EXPECT_FLOAT_EQ(frames[0].events[0].x, 100);
    EXPECT_EQ(frames[0].events[1].kind, PlatformEventKind::PointerMove);
    EXPECT_EQ(frames[1].frame, 5);
    EXPECT_EQ(frames[1].events[0].kind, PlatformEventKind::PointerUp);
    EXPECT_FLOAT_EQ(frames[1].events[0].x, 110);  // released where the pointer was
    EXPECT_FLOAT_EQ(frames[1].events[0].y, 200);
    // 0.2 s at 60 fps is frame 12, even though the sum of frame times is a hair short.
    EXPECT_EQ(frames[2].frame, 12);
    EXPECT_EQ(frames[2].events[0].kind, PlatformEventKind::KeyDown);
    EXPECT_EQ(frames[2].events[0].key, KeyCode::Space);
}

TEST(InputScript, DragMovesOncePerFrameAndEndsOnTarget) {
    auto frames = Replay("1f down 50% 50%\n+1f drag 370 480 4f\n+0f up\n", 20);
    // Frame 1: down at the centre (270, 480); the drag starts in frame 2 and
    // moves in frames 3..6; the release shares the drag's last frame.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_FLOAT_EQ(frames[0].events[0].x, 270);
    EXPECT_FLOAT_EQ(frames[0].events[0].y, 480);
    // The drag covers 370 - 270 = 100 px in 4 frames, 25 px each.
    const float expectedX[] = {295, 320, 345, 370};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[1 + i].frame, 3 + i);
        EXPECT_EQ(frames[1 + i].events[0].kind, PlatformEventKind::PointerMove);
        EXPECT_FLOAT_EQ(frames[1 + i].events[0].x, expectedX[i]);
    }
    // The move comes first in the shared frame, so the release, which names no position, is
    // reported at the drag's target.
    ASSERT_EQ(frames[4].events.size(), 2u);
    EXPECT_EQ(frames[4].events[1].kind, PlatformEventKind::PointerUp);
    EXPECT_FLOAT_EQ(frames[4].events[1].x, 370);
}

TEST(InputScript, SecondsDragFollowsElapsedTime) {
    // At 10 fps a 0.25 s drag started at 0.1 s moves at 0.2 s (40 %), 0.3 s (80 %)
    // and reaches the target at 0.4 s.
    auto frames = Replay("0s down 0 0\n0.1s drag 100 0 0.25s\n", 10, 0.1);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_NEAR(frames[1].events[0].x, 40, 1e-3);
    EXPECT_NEAR(frames[2].events[0].x, 80, 1e-3);
    // At 0.4 s the drag has run 0.3 s of its 0.25 s, so progress must stop at 100 % instead of
    // reaching 120 %.
    EXPECT_NEAR(frames[3].events[0].x, 100, 1e-6);
    EXPECT_EQ(frames[3].frame, 4);
}

// Both replays parse the text afresh. The script mixes frames, seconds, percentages and pixels so
// that each kind of conversion is repeated.
TEST(InputScript, ReplayIsDeterministic) {
    const char* text = "2f down 10 10\n+1f drag 90% 90% 0.3s\n+0.1s up 5 5\n+2f key R down\n";
    auto a = Replay(text, 60), b = Replay(text, 60);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].frame, b[i].frame);
        ASSERT_EQ(a[i].events.size(), b[i].events.size());
        for (size_t j = 0; j < a[i].events.size(); ++j) {
            EXPECT_EQ(a[i].events[j].kind, b[i].events[j].kind);
            // Compared exactly, without a tolerance: the same text and frame times must give
            // bit-equal positions.
            EXPECT_EQ(a[i].events[j].x, b[i].events[j].x);
            EXPECT_EQ(a[i].events[j].y, b[i].events[j].y);
        }
    }
}

TEST(InputScript, RejectsMalformedLinesNamingTheLine) {
    // Each text has one mistake, such as a time without a unit, a fractional frame count, a
    // missing or extra coordinate, or a relative drag duration. The second case begins with an
    // empty line, which must still be counted.
    const std::pair<const char*, const char*> cases[] = {
        {"down 1 2", "line 1"},
        {"\n5 down 1 2", "line 2"},
        {"1.5f down 1 2", "line 1"},
        {"-1s down 1 2", "line 1"},
        {"1f down 1", "line 1"},
        {"1f down 1 nan", "line 1"},
        {"1f down 1 2 3", "line 1"},
        {"1f up 3", "line 1"},
        {"1f drag 1 2", "line 1"},
        {"1f drag 1 2 +3f", "line 1"},
        {"1f jump 1 2", "line 1"},
        {"1f key Hyper down", "line 1"},
        {"1f key Space sideways", "line 1"},
    };
    for (auto [text, where] : cases) {
        // A fresh string for each case, so an earlier message cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::LoadFile("/nonexistent/script.txt", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zk
