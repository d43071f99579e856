#pragma once
// Per-frame view of the keyboard and of the one primary pointer, for game
// code ("was the pointer pressed this frame", "is R held"). The pointer is fed
// by the mouse's left button and by the first finger alike, in screen pixels
// with the origin at the bottom-left; while it is held it also counts as one
// touch, so touch-only code runs unchanged on the desktop.
//
// The InputSystem applies each frame's platform and scripted events before
// any Update runs and clears the "this frame" flags at the end of the frame,
// so every Update and LateUpdate of a frame sees the same answers and the
// fixed steps of the next frame no longer see them.
#include <array>

#include "engine/math/Vector3.h"
#include "engine/platform/PlatformEvent.h"

namespace zk {

class Input {
public:
    /// Button 0 is the primary pointer; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// Last known pointer position in pixels (z = 0); kept after a release.
    static Vector3 mousePosition();
    /// 1 while the primary pointer is held, else 0.
    static int touchCount();

    /// Pressed this frame (auto-repeat does not count), held, released this frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Any key pressed this frame.
    static bool anyKeyDown();

    // --- fed by the InputSystem (and by tests) ---
    /// Applies one pointer, key or focus event to the state. Losing focus
    /// releases the pointer and every held key, so nothing stays stuck down
    /// while the app is paused.
    static void Apply(const PlatformEvent& event);
    /// Ends a frame: the "this frame" flags drop.
    static void EndFrame();
    /// Back to nothing held, pointer at the origin.
    static void Reset();

private:
    static constexpr int kKeyCount = 64;
    struct State {
        bool pointerHeld = false, pointerDown = false, pointerUp = false;
        Vector3 pointer{};
        std::array<bool, kKeyCount> held{}, down{}, up{};
        bool anyDown = false;
    };
    static State& state();
    static int KeyIndex(KeyCode key);
};

}  // namespace zk
