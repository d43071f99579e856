#pragma once
// Desktop window with an OpenGL 3.3 core context through SDL2. Also serves as
// a headless window under SDL's "offscreen" video driver, where SDL_PushEvent
// still feeds the event pump.
#include <memory>

#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/Window.h"

struct SDL_Window;

namespace zk {

class SdlWindow final : public Window {
public:
    /// offscreen: use SDL's offscreen video driver (no display needed).
    static std::unique_ptr<SdlWindow> Create(const WindowConfig& config, bool offscreen);
    ~SdlWindow() override;

    bool isHeadless() const override { return offscreen_; }
    int drawableWidth() const override { return drawableW_; }
    int drawableHeight() const override { return drawableH_; }
    /// Window events become Resized / FocusLost / FocusGained; the rest go
    /// through SdlEventTranslator. The app decides what F11 does.
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override;
    void MakeCurrent() override;
    void SetFullscreen(bool on) override;
    bool isFullscreen() const override { return fullscreen_; }
    void SetSize(int width, int height) override;
    void SetTitle(const std::string& title) override;
    std::string backendName() const override { return offscreen_ ? "sdl-offscreen" : "sdl"; }

    SDL_Window* handle() const { return window_; }

private:
    SdlWindow() = default;
    void UpdateGeometry();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool offscreen_ = false;
    bool fullscreen_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    SdlEventTranslator translator_;
};

}  // namespace zk
