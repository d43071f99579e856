#pragma once
// Turns SDL input events into PlatformEvents: one primary pointer fed by the
// mouse's left button and by the first finger down, in screen pixels with the
// origin at the bottom-left. SDL synthesises mouse events from touches (and
// touches from mouse clicks); those duplicates are dropped so every physical
// press is reported once.
#include <vector>

#include <SDL.h>

#include "engine/platform/PlatformEvent.h"

namespace zk {

class SdlEventTranslator {
public:
    /// windowW/H: window size in SDL's coordinates (points); screenW/H: the
    /// pixel size that pointer positions are reported in (the drawable, or the
    /// render resolution when it is scaled).
    void SetGeometry(int windowW, int windowH, int screenW, int screenH);

    /// Appends the events that e stands for (none, or one).
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out);

    static KeyCode MapKey(SDL_Keycode key);

    bool pointerDown() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    PlatformEvent Pointer(PlatformEventKind kind, float x, float y, bool touch, double t) const;
    void MousePixels(int mx, int my, float& x, float& y) const;
    void FingerPixels(float fx, float fy, float& x, float& y) const;

    int windowW_ = 1, windowH_ = 1, screenW_ = 1, screenH_ = 1;
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    SDL_TouchID touch_ = 0;
};

}  // namespace zk
