#pragma once
// The one place that includes the GL headers. On the desktop libepoxy
// resolves entry points lazily for whichever context is current (SDL's or
// EGL's), desktop GL or GLES; a GLES-only build (ZK_GLES, set for WebGL2 and
// phones) uses the system's GLES 3.0 header.
#if defined(ZK_GLES) || defined(__EMSCRIPTEN__)
#ifndef ZK_GLES
#define ZK_GLES 1
#endif
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace zk {

/// True when the current context speaks GLES (and its shaders GLSL ES).
inline bool GlIsEs() {
#ifdef ZK_GLES
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

/// The current context's version as major * 10 + minor (33 for 3.3).
inline int GlVersion() {
#ifdef ZK_GLES
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace zk
