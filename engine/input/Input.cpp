/*
 * Folds platform events into one process-wide record of the keyboard and primary pointer, which
 * the static queries read back. Apply keeps two kinds of flag: held ones, which last until a
 * release, and edge ones, which EndFrame drops. A press and release applied in the same frame
 * leave both edges set but nothing held, so code that polls only the held state misses such a tap.
 */
#include "engine/input/Input.h"

namespace zk {

Input::State& Input::state() {
    static State s;
    return s;
}

// Folds a value outside 0 to 63 onto slot 0, which keeps every array access in bounds.
int Input::KeyIndex(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? i : 0;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().pointerDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && state().pointerHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().pointerUp;
}
Vector3 Input::mousePosition() {
    return state().pointer;
}
int Input::touchCount() {
    return state().pointerHeld ? 1 : 0;
}

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::Unknown && state().down[KeyIndex(key)];
}
bool Input::GetKey(KeyCode key) {
    return key != KeyCode::Unknown && state().held[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::Unknown && state().up[KeyIndex(key)];
}
bool Input::anyKeyDown() {
    return state().anyDown;
}

void Input::Apply(const PlatformEvent& e) {
    State& s = state();
    switch (e.kind) {
        case PlatformEventKind::PointerDown:
            s.pointer = {e.x, e.y, 0};
            // A second down without an up (a lost release) is still one press.
            if (!s.pointerHeld) s.pointerDown = true;
            s.pointerHeld = true;
            break;
        case PlatformEventKind::PointerMove:
            s.pointer = {e.x, e.y, 0};
            break;
        case PlatformEventKind::PointerUp:
            s.pointer = {e.x, e.y, 0};
            // A release counts only if a press came before it, so a stray up event moves the
            // pointer but raises no edge.
            if (s.pointerHeld) s.pointerUp = true;
            s.pointerHeld = false;
            break;
        case PlatformEventKind::KeyDown: {
            if (e.key == KeyCode::Unknown) break;
            int i = KeyIndex(e.key);
            // An auto-repeat for a key not yet held marks it held without reporting a press.
            if (!s.held[i] && !e.repeat) {
                s.down[i] = true;
                s.anyDown = true;
            }
            s.held[i] = true;
            break;
        }
        case PlatformEventKind::KeyUp: {
            if (e.key == KeyCode::Unknown) break;
            int i = KeyIndex(e.key);
            if (s.held[i]) s.up[i] = true;
            s.held[i] = false;
            break;
        }
        case PlatformEventKind::FocusLost:
            // Raises the same edges as real releases. An up event that arrives later finds nothing
            // held and adds no second edge.
            if (s.pointerHeld) s.pointerUp = true;
            s.pointerHeld = false;
            for (int i = 0; i < kKeyCount; ++i) {
                if (s.held[i]) s.up[i] = true;
                s.held[i] = false;
            }
            break;
        default:
            break;
    }
}

void Input::EndFrame() {
    State& s = state();
    s.pointerDown = s.pointerUp = s.anyDown = false;
    s.down.fill(false);
    s.up.fill(false);
}

void Input::Reset() {
    state() = State{};
}

}  // namespace zk
