#pragma once
// A deterministic script of pointer and key events, replayed in headless runs
// (`--input-script FILE`) so that end-to-end tests can play the game.
//
// Text format, one step per line; '#' starts a comment, blank lines are skipped:
//
//   <when> <action> [arguments]
//
// <when> is an absolute moment or one relative to the end of the previous step:
//   12f      frame 12 (the first frame of a run is frame 1)
//   0.5s     the first frame whose unscaled time reaches 0.5 s
//   +3f      3 frames after the previous step ended
//   +0.25s   0.25 s after the previous step ended
// Steps run strictly in file order: a step waits until its moment has come
// and every earlier step has run, so several steps may share one frame and
// are then delivered in file order.
//
// Actions (X and Y in pixels from the bottom-left corner, or "50%" of the
// screen's width or height):
//   down X Y         press the primary pointer at (X, Y)
//   move X Y         move it there
//   up [X Y]         release it, where it is unless X Y are given
//   drag X Y <dur>   move from where the pointer is to (X, Y) in equal steps,
//                    one per frame over <dur> ("10f" or "0.2s"); the step ends
//                    in the frame that reaches (X, Y)
//   key NAME down|up a key, NAME as in KeyCode ("Space", "R", "F1", "Alpha1")
//
// Example: a half-second drag to the right from the screen's centre.
//   10f  down 50% 50%
//   +1f  drag 70% 50% 0.5s
//   +0f  up
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformEvent.h"

namespace zk {

class InputScript {
public:
    enum class Action { Down, Move, Up, Drag, KeyDown, KeyUp };
    struct Coordinate {
        float value = 0;
        bool percent = false;  ///< value is a percentage of the screen size
    };
    struct Moment {
        double amount = 0;
        bool seconds = false;   ///< amount in seconds, else in frames
        bool relative = false;  ///< counted from the end of the previous step
    };
    struct Step {
        Moment when;
        Action action = Action::Move;
        bool hasPosition = false;
        Coordinate x, y;
        Moment duration;  ///< Drag only; never relative
        KeyCode key = KeyCode::Unknown;
        int line = 0;
    };

    /// Parses script text; nothing (and a message naming the line) when malformed.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> LoadFile(const std::string& path, std::string& error);
    /// The KeyCode a name stands for ("Space", "F12", "Alpha3"), or Unknown.
    static KeyCode KeyFromName(std::string_view name);

    const std::vector<Step>& steps() const { return steps_; }
    bool finished() const { return cursor_ >= steps_.size() && !dragging_; }

    /// Appends the events due in this frame, in order. frame is the 1-based
    /// frame number, time the unscaled time at that frame (seconds); screen
    /// size in pixels resolves percentages. Call once per frame.
    void Advance(int frame, double time, int screenWidth, int screenHeight,
                 std::vector<PlatformEvent>& out);

private:
    bool Due(const Moment& when, int frame, double time) const;
    void Run(const Step& step, int frame, double time, int w, int h,
             std::vector<PlatformEvent>& out);
    void Emit(PlatformEventKind kind, float x, float y, std::vector<PlatformEvent>& out);

    std::vector<Step> steps_;
    size_t cursor_ = 0;
    int prevEndFrame_ = 0;
    double prevEndTime_ = 0;
    float pointerX_ = 0, pointerY_ = 0;

    bool dragging_ = false;
    float dragFromX_ = 0, dragFromY_ = 0, dragToX_ = 0, dragToY_ = 0;
    int dragStartFrame_ = 0;
    double dragStartTime_ = 0;
    Moment dragDuration_;
};

}  // namespace zk
