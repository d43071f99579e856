#pragma once
// A window with a current OpenGL 3.3 core context, or a headless stand-in for
// one. The renderer never draws into the default framebuffer directly: it
// draws into its own framebuffer object and, when there is a real window,
// copies the result to the screen in Present().
//
// Implementations: SdlWindow (desktop; also SDL's "offscreen" video driver)
// and EglHeadlessWindow (Mesa EGL, surfaceless or pbuffer). A mobile port adds
// its own implementation behind the same interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformEvent.h"

namespace zk {

struct WindowConfig {
    std::string title = "Zarvik";
    int width = 540;  ///< window size in screen points (pixels when not high-DPI)
    int height = 960;
    bool headless = false;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    /// Called once, on the creating thread, when the display is open and
    /// before the GL driver loads (most of a window's cost on a software
    /// GL): start-up begins there the work that can run beside it.
    std::function<void()> onDisplayOpen;
};

class Window {
public:
    virtual ~Window() = default;

    /// Creates a headless window (EGL, falling back to SDL's offscreen driver)
    /// or an SDL window, according to config.headless. Null with a logged
    /// reason when no GL 3.3 core context can be made.
    static std::unique_ptr<Window> Create(const WindowConfig& config);

    virtual bool isHeadless() const = 0;
    /// Size of the drawable area in pixels (differs from the window size on
    /// high-DPI screens).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;

    /// Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    /// Shows the frame drawn into the default framebuffer (no-op headless).
    virtual void SwapBuffers() = 0;
    virtual void MakeCurrent() = 0;

    virtual void SetFullscreen(bool on) = 0;
    virtual bool isFullscreen() const = 0;
    /// Resizes the window (headless: the virtual drawable).
    virtual void SetSize(int width, int height) = 0;
    virtual void SetTitle(const std::string& title) = 0;

    /// Name of the context backend, for logs ("sdl", "sdl-offscreen", "egl-surfaceless", ...).
    virtual std::string backendName() const = 0;

    /// Identifies the GL context current on this thread (0: none known).
    /// GL object names are only meaningful inside the context that made
    /// them; resources remember this id and are re-created in another.
    static uint64_t currentContextId();
    uint64_t contextId() const { return contextId_; }

protected:
    Window();
    /// Implementations call this whenever they make their context current,
    /// and with current = false when it stops existing.
    void NoteCurrent(bool current);

private:
    uint64_t contextId_;
};

}  // namespace zk
