#pragma once
// Headless GL 3.3 core context (or GLES 3.0, the phone and browser dialect,
// for tests of that path) through Mesa's EGL: surfaceless when the driver
// offers it, otherwise a 1x1 pbuffer. There is no default framebuffer worth
// drawing into, so the renderer's own framebuffer object is the only target.
#include <memory>

#include "engine/platform/Window.h"

namespace zk {

class EglHeadlessWindow final : public Window {
public:
    /// Null when EGL cannot give a GL 3.3 core context (GLES 3.0 with gles).
    static std::unique_ptr<EglHeadlessWindow> Create(int width, int height, bool gles = false);
    ~EglHeadlessWindow() override;

    bool isHeadless() const override { return true; }
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override {}
    void MakeCurrent() override;
    void SetFullscreen(bool) override {}
    bool isFullscreen() const override { return false; }
    void SetSize(int width, int height) override;
    void SetTitle(const std::string&) override {}
    std::string backendName() const override { return backend_; }

private:
    EglHeadlessWindow() = default;
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface, pbuffer fallback only
    int width_ = 0, height_ = 0;
    bool resized_ = false;
    std::string backend_;
};

}  // namespace zk
