#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/Screen.h"

namespace zk {
namespace {

// The game reads no typed text, so SDL's X11 start may open the input
// method in the C locale: that skips parsing the locale's Compose table
// (thousands of lines; a tenth of a software-GL start). SDL takes the
// locale from the environment, so LC_ALL is set to C for the span of its
// start and put back after; no other thread of ours reads the environment
// meanwhile (start-up's loader begins once the display is open). Keys,
// pointer and touch events are the same in any locale.
class CLocaleWhileSdlStarts {
public:
    CLocaleWhileSdlStarts() {
#if defined(__linux__)
        if (const char* value = std::getenv("LC_ALL")) old_ = value;
        setenv("LC_ALL", "C", 1);
#endif
    }
    ~CLocaleWhileSdlStarts() {
#if defined(__linux__)
        if (old_)
            setenv("LC_ALL", old_->c_str(), 1);
        else
            unsetenv("LC_ALL");
#endif
    }
    CLocaleWhileSdlStarts(const CLocaleWhileSdlStarts&) = delete;
    CLocaleWhileSdlStarts& operator=(const CLocaleWhileSdlStarts&) = delete;

private:
    std::optional<std::string> old_;
};

bool InitVideo() {
    CLocaleWhileSdlStarts locale;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowConfig& config, bool offscreen) {
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // One pointer stream is built from both sources; SDL's cross-synthesised
    // events would report every press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!InitVideo()) {
        Log::Error(std::string("[SdlWindow.Create] SDL video: ") + SDL_GetError());
        return nullptr;
    }
    StartupTrace::Note("display");
    if (config.onDisplayOpen) config.onDisplayOpen();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer has its own depth buffer

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* handle =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.width, config.height, flags);
    if (!handle) {
        Log::Error(std::string("[SdlWindow.Create] window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(handle);
    if (!context) {
        Log::Error(std::string("[SdlWindow.Create] GL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(handle);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->window_ = handle;
    window->context_ = context;
    window->offscreen_ = offscreen;
    window->fullscreen_ = config.fullscreen;
    SDL_GL_SetSwapInterval(config.vsync && !offscreen ? 1 : 0);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    window->UpdateGeometry();
    window->NoteCurrent(true);
    return window;
}

SdlWindow::~SdlWindow() {
    NoteCurrent(false);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::UpdateGeometry() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = w;
        drawableH_ = h;
    }
    Screen::SetNativeSize(drawableW_, drawableH_);
    translator_.SetGeometry(w, h, Screen::width(), Screen::height());
}

void SdlWindow::PollEvents(std::vector<PlatformEvent>& out) {
    // The render resolution may have changed since the last frame.
    UpdateGeometry();
    if (Screen::fullScreenRequested() != fullscreen_) SetFullscreen(Screen::fullScreenRequested());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            PlatformEvent w;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateGeometry();
                    w.kind = PlatformEventKind::Resized;
                    w.width = drawableW_;
                    w.height = drawableH_;
                    out.push_back(w);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    w.kind = PlatformEventKind::FocusLost;
                    out.push_back(w);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    w.kind = PlatformEventKind::FocusGained;
                    out.push_back(w);
                    break;
                default:
                    break;
            }
            continue;
        }
        translator_.Translate(e, out);
    }
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    NoteCurrent(true);
}

void SdlWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    Screen::SetFullScreenState(fullscreen_);
    UpdateGeometry();
}

void SdlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    UpdateGeometry();
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace zk
