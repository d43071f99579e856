/*
 * Feeds events straight into the static Input state and checks the pointer and key queries, with
 * no world involved. Apply changes the state at once, and EndFrame clears the down and up flags
 * while held buttons and keys stay held. The tests call EndFrame themselves wherever a frame is
 * meant to end.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace zk {
namespace {

PlatformEvent Pointer(PlatformEventKind kind, float x, float y) {
    PlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}
PlatformEvent Key(PlatformEventKind kind, KeyCode key, bool repeat = false) {
    PlatformEvent e;
    e.kind = kind;
    e.key = key;
    e.repeat = repeat;
    return e;
}

// Input is shared by the whole process, so it is reset on both sides of a test and no held button
// or key leaks in or out.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PointerFlagsLastExactlyOneFrame) {
    Input::Apply(Pointer(PlatformEventKind::PointerDown, 10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // A held pointer also counts as one touch.
    EXPECT_EQ(Input::touchCount(), 1);
    Input::EndFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::Apply(Pointer(PlatformEventKind::PointerMove, 15, 25));
    EXPECT_EQ(Input::mousePosition(), Vector3(15, 25, 0));
    Input::Apply(Pointer(PlatformEventKind::PointerUp, 16, 26));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(16, 26, 0));  // kept after the release
    Input::EndFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// With no EndFrame between the two events, the down flag outlives the release. Code that polls
// only the held state would miss such a tap.
TEST_F(InputTest, PressAndReleaseInOneFrameReportBoth) {
    Input::Apply(Pointer(PlatformEventKind::PointerDown, 1, 1));
    Input::Apply(Pointer(PlatformEventKind::PointerUp, 1, 1));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysIgnoreAutoRepeatAndFocusLossReleasesEverything) {
    Input::Apply(Key(PlatformEventKind::KeyDown, KeyCode::R));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    Input::EndFrame();
    // A repeat for a key already held must not raise the down flag again.
    Input::Apply(Key(PlatformEventKind::KeyDown, KeyCode::R, true));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    EXPECT_FALSE(Input::GetKey(KeyCode::Unknown));

    Input::Apply(Pointer(PlatformEventKind::PointerDown, 5, 5));
    // Clears the press's down flag; the button itself stays held for the focus loss to release.
    Input::EndFrame();
    PlatformEvent focus;
    focus.kind = PlatformEventKind::FocusLost;
    // The event names no key or button, so Input has to release whatever it holds.
    Input::Apply(focus);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace zk
