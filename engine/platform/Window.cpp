/*
 * Chooses the window backend by build target and config, and keeps one program-wide record of the
 * current context. Construction draws a fresh id, backends report through NoteCurrent, and
 * currentContextId reads the result back. Create also passes the finished window's drawable size
 * to Screen.
 */
#include "engine/platform/Window.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebWindow.h"
#else
#include "engine/platform/EglHeadlessWindow.h"
#include "engine/platform/SdlWindow.h"
#endif

namespace zk {

namespace {
uint64_t g_nextContext = 1;
uint64_t g_currentContext = 0;
}  // namespace

Window::Window() : contextId_(g_nextContext++) {}

uint64_t Window::currentContextId() {
    return g_currentContext;
}

// A window that goes away clears the record only while it is the current one: dropping context 1
// while 2 is current leaves 2.
void Window::NoteCurrent(bool current) {
    if (current)
        g_currentContext = contextId_;
    else if (g_currentContext == contextId_)
        g_currentContext = 0;
}

std::unique_ptr<Window> Window::Create(const WindowConfig& config) {
    std::unique_ptr<Window> window;
    // SDL calls the hook itself once its display is open; the other backends
    // have nothing to open before the driver, so they call it first.
    WindowConfig sdlConfig = config;
    auto displayOpen = [&sdlConfig] {
        // Emptying the hook before calling it keeps the SDL fallback, which gets the same
        // sdlConfig, from running it again.
        if (sdlConfig.onDisplayOpen) std::exchange(sdlConfig.onDisplayOpen, nullptr)();
    };
#ifdef __EMSCRIPTEN__
    displayOpen();
    window = WebWindow::Create(sdlConfig);
#else
    if (config.headless) {
        displayOpen();
        window = EglHeadlessWindow::Create(config.width, config.height);
        if (!window) {
            Log::Warn("[Window.Create] EGL failed, trying SDL offscreen");
            window = SdlWindow::Create(sdlConfig, true);
        }
    } else {
        window = SdlWindow::Create(sdlConfig, false);
    }
#endif
    if (window) Screen::SetNativeSize(window->drawableWidth(), window->drawableHeight());
    return window;
}

}  // namespace zk
