/*
 * Opens a WebGL2 context on the page's canvas and turns browser callbacks into PlatformEvents. The
 * callbacks go through Pointer, Key and Visibility, which append to pending_; PollEvents then
 * hands over the whole queue, after a Resized event if the canvas changed size. source_ ties a
 * press to the mouse or to one finger until its release, and the callbacks check it before they
 * call Pointer. They hold a raw pointer to the window, so they must be removed before it goes
 * away.
 */
#include "engine/platform/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/Screen.h"

namespace zk {

namespace {

constexpr const char* kCanvas = "#canvas";

// KeyboardEvent.code names the key's place; ours mostly agree, and where
// they do not the browser's spelling is translated.
KeyCode FromBrowserCode(std::string_view code) {
    struct Rename {
        std::string_view browser, ours;
    };
    constexpr Rename kRenames[] = {
        {"ArrowLeft", "LeftArrow"},
        {"ArrowRight", "RightArrow"},
        {"ArrowUp", "UpArrow"},
        {"ArrowDown", "DownArrow"},
        {"Enter", "Return"},
        {"ShiftLeft", "LeftShift"},
        {"ShiftRight", "RightShift"},
        {"ControlLeft", "LeftControl"},
        {"ControlRight", "RightControl"},
    };
    // Renames are tried first, because codes such as "ArrowLeft" would otherwise reach the table
    // unchanged and give Unknown.
    for (const Rename& r : kRenames)
        if (code == r.browser) return KeyNames::FromName(r.ours);
    // "KeyA" becomes "A", and below "Digit7" becomes "Alpha7". The length checks keep longer codes
    // with the same start out of these branches.
    if (code.size() == 4 && code.substr(0, 3) == "Key") return KeyNames::FromName(code.substr(3));
    if (code.size() == 6 && code.substr(0, 5) == "Digit")
        return KeyNames::FromName(std::string("Alpha") + code.back());
    // The remaining codes are looked up as they are: "Space", "Tab" and "F5" are spelled alike on
    // both sides, while "Numpad1" ends as Unknown.
    return KeyNames::FromName(code);
}

double Seconds(double ms) {
    return ms / 1000.0;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    const double t = Seconds(emscripten_get_now());
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& p = e->touches[i];
        // The list also holds fingers that are merely resting on the screen; only those that
        // changed belong to this event.
        if (!p.isChanged) continue;
        const int id = static_cast<int>(p.identifier);
        const double x = static_cast<double>(p.targetX), y = static_cast<double>(p.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A second finger is skipped while a press is held, but the loop goes on through the
            // other points.
            if (w->source() != WebWindow::Source::None) continue;
            w->SetFinger(id);
            w->Pointer(PlatformEventKind::PointerDown, WebWindow::Source::Finger, x, y, t);
        } else if (w->source() == WebWindow::Source::Finger && w->finger() == id) {
            // End and cancel both count as a release, so a touch the browser breaks off does not
            // leave the pointer held down.
            const bool up = type != EMSCRIPTEN_EVENT_TOUCHMOVE;
            w->Pointer(up ? PlatformEventKind::PointerUp : PlatformEventKind::PointerMove,
                       WebWindow::Source::Finger, x, y, t);
        }
    }
    return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    const double t = Seconds(emscripten_get_now());
    const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Button 0 is the primary one. A press is refused while a finger or an earlier mouse
            // press holds the pointer.
            if (e->button != 0 || w->source() != WebWindow::Source::None) return EM_FALSE;
            w->Pointer(PlatformEventKind::PointerDown, WebWindow::Source::Mouse, x, y, t);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || w->source() != WebWindow::Source::Mouse) return EM_FALSE;
            w->Pointer(PlatformEventKind::PointerUp, WebWindow::Source::Mouse, x, y, t);
            return EM_TRUE;
        default:
            // Moves pass with no button held, so hovering is reported, but not while a finger owns
            // the pointer.
            if (w->source() == WebWindow::Source::Finger) return EM_FALSE;
            w->Pointer(PlatformEventKind::PointerMove, WebWindow::Source::Mouse, x, y, t);
            return EM_FALSE;
    }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    static_cast<WebWindow*>(user)->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat,
                                       Seconds(emscripten_get_now()));
    return EM_FALSE;  // the page keeps its own shortcuts (reload, zoom)
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebWindow*>(user)->Visibility(!e->hidden);
    return EM_FALSE;
}

}  // namespace

// The context is made current and the canvas measured before the callbacks are registered, so the
// first event already finds valid sizes to scale by. Returns null when the browser gives no WebGL2
// context.
std::unique_ptr<WebWindow> WebWindow::Create(const WindowConfig& config) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;  // the renderer has its own depth buffer
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    // Emscripten reports failure as zero or a negative code, which is why the log prints the
    // value.
    if (context <= 0) {
        zk::Log::Error("[WebWindow.Create] no WebGL2 context (" +
                       std::to_string(static_cast<int>(context)) + ")");
        return nullptr;
    }
    std::unique_ptr<WebWindow> window(new WebWindow());
    window->context_ = static_cast<int>(context);
    window->MakeCurrent();
    window->SetTitle(config.title);
    window->UpdateGeometry();

    // Returning the unique_ptr moves ownership but not the object, so this address stays good
    // until the destructor runs.
    WebWindow* w = window.get();
    emscripten_set_touchstart_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, w, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, w, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to a drag begun on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, w, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, w, EM_TRUE, OnMouse);
    // Listening on the window catches keys whether or not the canvas has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(w, EM_TRUE, OnVisibility);
    return window;
}

WebWindow::~WebWindow() {
    // Listeners go first, so no callback can reach a window that is being torn down. The call
    // removes every listener registered through Emscripten's HTML5 API, not just the ones set in
    // Create.
    emscripten_html5_remove_all_event_listeners();
    NoteCurrent(false);
    if (context_) emscripten_webgl_destroy_context(context_);
}

// The drawable is the canvas's CSS size times the device pixel ratio: 360x640 at 1.5 gives
// 540x960. A ratio below 1, as on a zoomed-out page, is raised to 1.
void WebWindow::UpdateGeometry() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    cssW_ = std::max(1.0, cssW);
    cssH_ = std::max(1.0, cssH);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int w = std::max(1, static_cast<int>(std::lround(cssW_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH_ * ratio)));
    // Assigning a canvas's size clears it even when the value is the same, so an unchanged size
    // must stop here. The CSS sizes above are already refreshed by then.
    if (w == drawableW_ && h == drawableH_) return;
    drawableW_ = w;
    drawableH_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    // CSS counts 96 pixels to the inch, so a ratio of 1.5 reports 144.
    Screen::SetDpi(static_cast<float>(96.0 * ratio));
    Screen::SetNativeSize(w, h);
}

void WebWindow::PollEvents(std::vector<PlatformEvent>& out) {
    // The old size is kept for comparison because UpdateGeometry does not say whether it changed
    // anything. Create has already measured once, so the first poll reports no resize unless the
    // canvas changed since.
    const int oldW = drawableW_, oldH = drawableH_;
    UpdateGeometry();
    if (drawableW_ != oldW || drawableH_ != oldH) {
        PlatformEvent r;
        r.kind = PlatformEventKind::Resized;
        r.width = drawableW_;
        r.height = drawableH_;
        out.push_back(r);
    }
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Takes CSS pixels with y downwards and scales them by the sizes in force when the event arrives,
// not when it is polled. With a 360x640 canvas and a 540x960 screen, (180, 160) becomes x = 270
// and y = 0.75 * 960 = 720. Ownership changes here as well: a down sets source_ and an up clears
// it, while a move leaves it alone.
void WebWindow::Pointer(PlatformEventKind kind, Source source, double cx, double cy, double t) {
    if (kind == PlatformEventKind::PointerDown) source_ = source;
    if (kind == PlatformEventKind::PointerUp) source_ = Source::None;
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    PlatformEvent p;
    p.kind = kind;
    p.x = std::clamp(static_cast<float>(cx / cssW_) * sw, 0.0f, sw - 1.0f);
    p.y = std::clamp((1.0f - static_cast<float>(cy / cssH_)) * sh, 0.0f, sh - 1.0f);
    p.fromTouch = source == Source::Finger;
    p.timestamp = t;
    pending_.push_back(p);
}

void WebWindow::Key(bool down, const char* code, bool repeat, double t) {
    PlatformEvent k;
    k.kind = down ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
    k.repeat = repeat;
    k.timestamp = t;
    // The browser's string is turned into a KeyCode at once, so the queued event does not depend
    // on the callback's data.
    k.key = FromBrowserCode(code);
    pending_.push_back(k);
}

void WebWindow::Visibility(bool visible) {
    // Repeated reports of the same state are dropped, so focus events strictly alternate between
    // lost and gained.
    if (visible == visible_) return;
    visible_ = visible;
    PlatformEvent f;
    f.kind = visible ? PlatformEventKind::FocusGained : PlatformEventKind::FocusLost;
    pending_.push_back(f);
}

void WebWindow::MakeCurrent() {
    emscripten_webgl_make_context_current(context_);
    NoteCurrent(true);
}

void WebWindow::SetFullscreen(bool on) {
    // Browsers allow full screen only from inside a user gesture; the request
    // is deferred to the next one.
    if (on)
        emscripten_request_fullscreen(kCanvas, EM_TRUE);
    else
        emscripten_exit_fullscreen();
    // Both flags hold what was asked for; a deferred request has not taken effect yet at this
    // point.
    fullscreen_ = on;
    Screen::SetFullScreenState(on);
}

void WebWindow::SetTitle(const std::string& title) {
    emscripten_set_window_title(title.c_str());
}

}  // namespace zk
