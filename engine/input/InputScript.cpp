/*
 * Turns script text into a list of steps and replays them as platform events. Parse accepts or
 * refuses the text as a whole; Advance then walks the steps with a cursor, using Due to test each
 * moment and Run to carry it out. Emit remembers the last pointer position, which an up without
 * coordinates and the start of a drag rely on. The replay state lives in the object and only moves
 * forward, so the frame and time passed in must not go back.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/NumberText.h"
#include "engine/platform/KeyNames.h"

namespace zk {

namespace {

constexpr size_t kMaxScriptBytes = 4u << 20;

// Succeeds only if the number uses up the whole string, so "12x" fails. The zk:: qualifier
// matters: without it the call would find this function and recurse.
bool ParseNumber(std::string_view s, double& out) {
    return !s.empty() && zk::ParseNumber(s, out) == s.size() && std::isfinite(out);
}

/// "12f", "0.5s", "+3f", "+0.25s".
bool ParseMoment(std::string_view s, bool allowRelative, InputScript::Moment& out) {
    out = {};
    if (!s.empty() && s.front() == '+') {
        if (!allowRelative) return false;
        out.relative = true;
        s.remove_prefix(1);
    }
    // With any '+' gone, at least one digit and the unit must remain, so "f" and "+s" fail here.
    if (s.size() < 2) return false;
    char unit = s.back();
    if (unit != 'f' && unit != 's') return false;
    out.seconds = unit == 's';
    if (!ParseNumber(s.substr(0, s.size() - 1), out.amount) || out.amount < 0) return false;
    // Frames are whole numbers.
    return out.seconds || out.amount == std::floor(out.amount);
}

// Values aren't limited to the screen: "-5" and "150%" both parse, the latter giving a point
// beyond the edge.
bool ParseCoordinate(std::string_view s, InputScript::Coordinate& out) {
    out = {};
    if (!s.empty() && s.back() == '%') {
        out.percent = true;
        s.remove_suffix(1);
    }
    double v = 0;
    if (!ParseNumber(s, v)) return false;
    out.value = static_cast<float>(v);
    return true;
}

// With a width of 1920, "50%" becomes 50 * 0.01 * 1920 = 960 pixels.
float Resolve(const InputScript::Coordinate& c, int size) {
    return c.percent ? c.value * 0.01f * static_cast<float>(size) : c.value;
}

// The words are views into the caller's text, so they live only as long as it does. Treating '\r'
// as a blank lets files with CRLF line ends parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

KeyCode InputScript::KeyFromName(std::string_view name) {
    return KeyNames::FromName(name);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        // Without a final newline, pos steps past text.size() and ends the loop. After a final
        // newline it equals the size, which gives one more empty line that is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;

        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        Step step;
        step.line = lineNumber;
        if (!ParseMoment(w[0], true, step.when))
            return fail("'" + std::string(w[0]) + "' is not a moment like 12f, 0.5s, +3f or +0.2s");
        if (w.size() < 2) return fail("missing action");
        std::string_view action = w[1];
        // Reads w[at] and w[at + 1] unchecked, so callers test the word count first and rely on
        // short-circuit evaluation.
        auto position = [&](size_t at) {
            step.hasPosition = true;
            return ParseCoordinate(w[at], step.x) && ParseCoordinate(w[at + 1], step.y);
        };
        if (action == "down" || action == "move") {
            step.action = action == "down" ? Action::Down : Action::Move;
            if (w.size() != 4 || !position(2)) return fail(std::string(action) + " needs X Y");
        } else if (action == "up") {
            step.action = Action::Up;
            if (w.size() == 4) {
                if (!position(2)) return fail("up takes no position or X Y");
            } else if (w.size() != 2) {
                return fail("up takes no position or X Y");
            }
        } else if (action == "drag") {
            step.action = Action::Drag;
            if (w.size() != 5 || !position(2) || !ParseMoment(w[4], false, step.duration))
                return fail("drag needs X Y and a duration like 10f or 0.2s");
        } else if (action == "key") {
            if (w.size() != 4) return fail("key needs a NAME and down or up");
            step.key = KeyFromName(w[2]);
            if (step.key == KeyCode::Unknown)
                return fail("unknown key '" + std::string(w[2]) + "'");
            if (w[3] == "down")
                step.action = Action::KeyDown;
            else if (w[3] == "up")
                step.action = Action::KeyUp;
            else
                return fail("key needs down or up after the name");
        } else {
            return fail("unknown action '" + std::string(action) + "'");
        }
        script.steps_.push_back(step);
    }
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open input script '" + path + "'";
        return std::nullopt;
    }
    std::string text;
    // Asks for one byte more than the limit, so an oversized file shows itself by filling the
    // buffer without being read in full.
    text.resize(kMaxScriptBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "input script '" + path + "' is larger than 4 MB";
        return std::nullopt;
    }
    auto script = Parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

// Compares with >= so that a step whose moment was passed over still runs at the next call. If the
// previous step ended at frame 10, "+3f" is due from frame 13; before any step has run, relative
// moments count from zero.
bool InputScript::Due(const Moment& when, int frame, double time) const {
    // Accumulated frame times land a hair short of round values.
    constexpr double kSlack = 1e-6;
    if (when.seconds) {
        double at = when.relative ? prevEndTime_ + when.amount : when.amount;
        return time + kSlack >= at;
    }
    double at = when.relative ? prevEndFrame_ + when.amount : when.amount;
    return frame >= at;
}

void InputScript::Emit(PlatformEventKind kind, float x, float y, std::vector<PlatformEvent>& out) {
    PlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.fromTouch = true;
    pointerX_ = x;
    pointerY_ = y;
    out.push_back(e);
}

void InputScript::Run(const Step& step, int frame, double time, int w, int h,
                      std::vector<PlatformEvent>& out) {
    float x = step.hasPosition ? Resolve(step.x, w) : pointerX_;
    float y = step.hasPosition ? Resolve(step.y, h) : pointerY_;
    // Marks the step as ended now, which holds for all but a timed drag; Advance overwrites both
    // values when that finishes.
    prevEndFrame_ = frame;
    prevEndTime_ = time;
    switch (step.action) {
        case Action::Down:
            Emit(PlatformEventKind::PointerDown, x, y, out);
            break;
        case Action::Move:
            Emit(PlatformEventKind::PointerMove, x, y, out);
            break;
        case Action::Up:
            Emit(PlatformEventKind::PointerUp, x, y, out);
            break;
        case Action::Drag:
            // A zero duration would be a division by zero in Advance, so the drag becomes a single
            // move and ends in this frame.
            if (step.duration.amount <= 0) {
                Emit(PlatformEventKind::PointerMove, x, y, out);
                break;
            }
            dragging_ = true;
            // The start is wherever the last emitted pointer event left the pointer, or the origin
            // if there was none.
            dragFromX_ = pointerX_;
            dragFromY_ = pointerY_;
            dragToX_ = x;
            dragToY_ = y;
            dragStartFrame_ = frame;
            dragStartTime_ = time;
            dragDuration_ = step.duration;
            break;
        case Action::KeyDown:
        case Action::KeyUp: {
            PlatformEvent e;
            e.kind = step.action == Action::KeyDown ? PlatformEventKind::KeyDown
                                                    : PlatformEventKind::KeyUp;
            e.key = step.key;
            out.push_back(e);
            break;
        }
    }
}

// Loops until a step isn't due, a drag is still under way or the script runs out, so one call can
// finish a drag and run several steps after it.
void InputScript::Advance(int frame, double time, int screenWidth, int screenHeight,
                          std::vector<PlatformEvent>& out) {
    for (;;) {
        if (dragging_) {
            // A 10f drag begun at frame 10 emits its first move at frame 11 with k = 0.1 and its
            // last at frame 20 with k = 1.
            if (frame == dragStartFrame_) return;  // the first step lands next frame
            double k = dragDuration_.seconds ? (time - dragStartTime_) / dragDuration_.amount
                                             : (frame - dragStartFrame_) / dragDuration_.amount;
            // Caps overshoot: a 0.2 s drag seen 0.25 s after its start gives 1.25, cut to 1. The
            // tolerance keeps rounding in the summed time from costing an extra frame.
            if (k >= 1 - 1e-6) k = 1;
            float fk = static_cast<float>(k);
            Emit(PlatformEventKind::PointerMove, dragFromX_ + (dragToX_ - dragFromX_) * fk,
                 dragFromY_ + (dragToY_ - dragFromY_) * fk, out);
            if (k < 1) return;
            dragging_ = false;
            // The drag ends here, not where it began, so a following "+0f up" is due at once and
            // its release comes after the final move in the same frame.
            prevEndFrame_ = frame;
            prevEndTime_ = time;
        }
        if (cursor_ >= steps_.size()) return;
        const Step& step = steps_[cursor_];
        if (!Due(step.when, frame, time)) return;
        ++cursor_;
        Run(step, frame, time, screenWidth, screenHeight, out);
    }
}

}  // namespace zk
