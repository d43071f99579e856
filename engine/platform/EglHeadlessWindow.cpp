/*
 * Opens an OpenGL or OpenGL ES context through EGL with no window on screen. Create goes from
 * display to API, config, context and, where needed, a pbuffer, then makes the context current; a
 * step that fails there logs a warning and returns null. After that the size is just a pair of
 * numbers: SetSize changes them and raises a flag, which PollEvents turns into a Resized event.
 */
#include "engine/platform/EglHeadlessWindow.h"

#include <epoxy/egl.h>

#include <cstring>

#include "engine/core/Log.h"

namespace zk {

namespace {

// Matches whole names in a space-separated list, so a name that merely starts a longer one does
// not count: EGL_KHR_image is not found in EGL_KHR_image_base. A null list, which EGL returns for
// a failed query, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// EGL creates the context for whichever API is bound on this thread, so eglBindAPI must already
// have run with the same gles choice.
EGLContext CreateContext(EGLDisplay display, EGLConfig config, bool gles) {
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION,
                           3,
                           EGL_CONTEXT_MINOR_VERSION,
                           3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                           EGL_NONE};
    const EGLint es3[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? es3 : core);
}

}  // namespace

std::unique_ptr<EglHeadlessWindow> EglHeadlessWindow::Create(int width, int height, bool gles) {
    std::unique_ptr<EglHeadlessWindow> window(new EglHeadlessWindow());
    window->width_ = width;
    window->height_ = height;

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        surfaceless = display != EGL_NO_DISPLAY;
    }
    // Reached with no display when the Mesa extension is absent or its platform gave none.
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) {
        Log::Warn("[EglHeadlessWindow.Create] no EGL display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        Log::Warn("[EglHeadlessWindow.Create] eglInitialize failed");
        return nullptr;
    }
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        Log::Warn(std::string("[EglHeadlessWindow.Create] ") + (gles ? "GLES" : "desktop GL") +
                  " not available");
        eglTerminate(display);
        return nullptr;
    }

    // The colour sizes are minimums. The surface type is written out even when it is 0, because
    // leaving it off would make EGL ask for window support.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_RENDERABLE_TYPE,
                                       gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A call that matches nothing still succeeds, with a count of 0, so both are tested.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        Log::Warn("[EglHeadlessWindow.Create] no matching EGL config");
        eglTerminate(display);
        return nullptr;
    }
    EGLContext context = CreateContext(display, config, gles);
    if (context == EGL_NO_CONTEXT) {
        Log::Warn(std::string("[EglHeadlessWindow.Create] no ") +
                  (gles ? "GLES 3.0" : "GL 3.3 core") + " context");
        eglTerminate(display);
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    // Without this extension the context is given a surface to become current with; one pixel is
    // enough, as the window's width and height never reach EGL.
    if (!HasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        surfaceless = false;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        Log::Warn("[EglHeadlessWindow.Create] eglMakeCurrent failed");
        eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglTerminate(display);
        return nullptr;
    }
    // The window takes the handles only once the context is current; until then they are locals
    // that the failing branches deal with themselves.
    window->display_ = display;
    window->context_ = context;
    window->surface_ = surface;
    window->backend_ = surface == EGL_NO_SURFACE ? "egl-surfaceless" : "egl-pbuffer";
    if (gles) window->backend_ += "-gles";
    window->NoteCurrent(true);
    return window;
}

EglHeadlessWindow::~EglHeadlessWindow() {
    NoteCurrent(false);
    if (!display_) return;
    // The context is unbound first, since EGL puts off destroying one that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // The display is left initialised: Mesa shares it per process, and
    // terminating it would pull the rug from another headless window.
}

// Several size changes between two polls give one event with the latest size, and a change there
// and back still gives one.
void EglHeadlessWindow::PollEvents(std::vector<PlatformEvent>& out) {
    if (!resized_) return;
    resized_ = false;
    PlatformEvent e;
    e.kind = PlatformEventKind::Resized;
    e.width = width_;
    e.height = height_;
    out.push_back(e);
}

void EglHeadlessWindow::MakeCurrent() {
    eglMakeCurrent(display_, surface_ ? surface_ : EGL_NO_SURFACE,
                   surface_ ? surface_ : EGL_NO_SURFACE, context_);
    NoteCurrent(true);
}

void EglHeadlessWindow::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    resized_ = true;
}

}  // namespace zk
