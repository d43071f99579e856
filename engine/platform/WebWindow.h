#pragma once
// The browser's window: the page's <canvas id="canvas"> with a WebGL2
// (OpenGL ES 3.0) context, fed by the HTML5 touch, mouse, key and visibility
// callbacks. The canvas follows its CSS size times the device pixel ratio, so
// a phone renders at its real resolution. Touch and mouse make one primary
// pointer, like SdlEventTranslator on the desktop; handled touches are
// consumed, so the browser neither scrolls nor synthesises mouse events.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace zk {

class WebWindow final : public Window {
public:
    /// Null with a logged reason when the browser gives no WebGL2 context.
    static std::unique_ptr<WebWindow> Create(const WindowConfig& config);
    ~WebWindow() override;

    bool isHeadless() const override { return false; }
    int drawableWidth() const override { return drawableW_; }
    int drawableHeight() const override { return drawableH_; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override {}  // the browser presents when the frame callback returns
    void MakeCurrent() override;
    void SetFullscreen(bool on) override;
    bool isFullscreen() const override { return fullscreen_; }
    void SetSize(int, int) override {}  // the page's layout decides
    void SetTitle(const std::string& title) override;
    std::string backendName() const override { return "webgl2"; }

    // --- called from the HTML5 callbacks ---
    enum class Source { None, Mouse, Finger };
    /// A pointer event at CSS pixels (cx, cy) from the canvas' top-left corner.
    void Pointer(PlatformEventKind kind, Source source, double cx, double cy, double t);
    void Key(bool down, const char* code, bool repeat, double t);
    void Visibility(bool visible);
    Source source() const { return source_; }
    int finger() const { return finger_; }
    void SetFinger(int id) { finger_ = id; }

private:
    WebWindow() = default;
    void UpdateGeometry();

    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    bool fullscreen_ = false;
    bool visible_ = true;
    int drawableW_ = 0, drawableH_ = 0;
    double cssW_ = 1, cssH_ = 1;
    Source source_ = Source::None;
    int finger_ = -1;
    std::vector<PlatformEvent> pending_;
};

}  // namespace zk
