/*
 * Merges mouse and finger input into one pointer stream and passes key and quit events on beside
 * it. source_ records which device holds the press: a down event claims it only while it is None,
 * and only that device's release gives it back. SetGeometry must supply the sizes before Translate
 * runs, and again after each change, because positions are scaled when the event is translated.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <algorithm>

namespace zk {

// Raising sizes to at least 1 keeps the divisions in MousePixels defined and keeps the upper clamp
// bound, screen size minus 1, from falling below 0.
void SdlEventTranslator::SetGeometry(int windowW, int windowH, int screenW, int screenH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    screenW_ = std::max(1, screenW);
    screenH_ = std::max(1, screenH);
}

// SDL counts y downwards from the top, so it is flipped after scaling. With a 400x800 window and
// an 800x1600 screen, mouse (100, 100) becomes x = 200 and y = 1599 - 200 = 1399.
void SdlEventTranslator::MousePixels(int mx, int my, float& x, float& y) const {
    float sx = static_cast<float>(screenW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(screenH_) / static_cast<float>(windowH_);
    x = std::clamp(static_cast<float>(mx) * sx, 0.0f, static_cast<float>(screenW_ - 1));
    y = std::clamp(static_cast<float>(screenH_ - 1) - static_cast<float>(my) * sy, 0.0f,
                   static_cast<float>(screenH_ - 1));
}

// SDL gives finger positions as fractions of the window, so its size is not needed. On a screen
// 1600 high, fy 0.25 gives 1200, and fy 0 gives 1600, which is clamped to 1599.
void SdlEventTranslator::FingerPixels(float fx, float fy, float& x, float& y) const {
    x = std::clamp(fx * static_cast<float>(screenW_), 0.0f, static_cast<float>(screenW_ - 1));
    y = std::clamp((1.0f - fy) * static_cast<float>(screenH_), 0.0f,
                   static_cast<float>(screenH_ - 1));
}

PlatformEvent SdlEventTranslator::Pointer(PlatformEventKind kind, float x, float y, bool touch,
                                          double t) const {
    PlatformEvent p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.fromTouch = touch;
    p.timestamp = t;
    return p;
}

void SdlEventTranslator::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    // SDL stamps events in milliseconds; the result is in seconds.
    const double t = e.common.timestamp / 1000.0;
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (source_ != Source::None) return;
            source_ = Source::Mouse;
            MousePixels(e.button.x, e.button.y, x, y);
            out.push_back(Pointer(PlatformEventKind::PointerDown, x, y, false, t));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // A release counts only if the mouse made the press, so clicking while a finger is
            // down cannot end the finger's drag.
            if (source_ != Source::Mouse) return;
            source_ = Source::None;
            MousePixels(e.button.x, e.button.y, x, y);
            out.push_back(Pointer(PlatformEventKind::PointerUp, x, y, false, t));
            return;
        case SDL_MOUSEMOTION:
            // Moves are reported with no button held too, which gives hover; they are dropped only
            // while a finger holds the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ == Source::Finger) return;
            MousePixels(e.motion.x, e.motion.y, x, y);
            out.push_back(Pointer(PlatformEventKind::PointerMove, x, y, false, t));
            return;
        case SDL_FINGERDOWN:
            // Further fingers are ignored while one is down, and they do not take over when it
            // lifts: the next press needs a new finger down.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::None) return;
            source_ = Source::Finger;
            finger_ = e.tfinger.fingerId;
            touch_ = e.tfinger.touchId;
            FingerPixels(e.tfinger.x, e.tfinger.y, x, y);
            out.push_back(Pointer(PlatformEventKind::PointerDown, x, y, true, t));
            return;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Both ids must match, so neither a second finger nor one on another touch device can
            // move or release the pointer.
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_ ||
                e.tfinger.touchId != touch_)
                return;
            bool up = e.type == SDL_FINGERUP;
            if (up) source_ = Source::None;
            FingerPixels(e.tfinger.x, e.tfinger.y, x, y);
            out.push_back(Pointer(
                up ? PlatformEventKind::PointerUp : PlatformEventKind::PointerMove, x, y, true, t));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            PlatformEvent k;
            k.kind = e.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
            // A key without a mapping is still reported, as Unknown, and rawKey keeps SDL's code
            // to tell it apart.
            k.key = MapKey(e.key.keysym.sym);
            k.rawKey = e.key.keysym.sym;
            k.repeat = e.key.repeat != 0;
            k.timestamp = t;
            out.push_back(k);
            return;
        }
        case SDL_QUIT: {
            PlatformEvent q;
            q.kind = PlatformEventKind::Quit;
            q.timestamp = t;
            out.push_back(q);
            return;
        }
        default:
            return;
    }
}

// Keycodes follow the keyboard layout, not the key's position, so A is whichever key types "a".
// WebWindow.cpp differs here, as it maps by position.
KeyCode SdlEventTranslator::MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_e:
            return KeyCode::E;
        case SDLK_q:
            return KeyCode::Q;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            break;
    }
    // This and the F-key range need KeyCode to number Alpha0 to Alpha9 and F1 to F12
    // consecutively: SDLK_3 lies 3 above SDLK_0 and so becomes Alpha0 + 3.
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return KeyCode::Unknown;
}

}  // namespace zk
