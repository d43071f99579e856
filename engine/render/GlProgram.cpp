/*
 * Compiles a vertex and a fragment stage, links them into one GL program and sets its uniforms.
 * Build and BuildFeedback both put the prologue before their sources and then go through Link,
 * which logs a failure and leaves program_ at 0. The setters find locations through a cache held
 * by each program, but write to whichever program is current, so Use has to come before them.
 */
#include "engine/render/GlProgram.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderSources.h"

namespace zk {

namespace {
// Returns 0 after logging a failed compile, with the shader already deleted; otherwise the caller
// has to delete the shader.
GLuint Compile(GLenum stage, const std::string& source, const std::string& label) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("[GlProgram.Build] " + label + " " +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader:\n" + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
std::string WithPrologue(const char* source, const std::string& defines) {
    // The defines come before the source so that its #ifdef branches see them. GlIsEs asks the
    // current context, so one has to be current before building.
    return std::string(ShaderSources::Prologue(GlIsEs())) + defines + source;
}
}  // namespace

GlProgram::~GlProgram() {
    // The GL context has to be current here too; a program that was never built makes no GL call.
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& label, const char* vertex, const char* fragment,
                      const std::string& defines) {
    return Link(label, WithPrologue(vertex, defines), WithPrologue(fragment, defines), {});
}

bool GlProgram::BuildFeedback(const std::string& label, const char* vertex,
                              const std::vector<const char*>& varyings) {
    // GLES links no program without a fragment stage, even one that never runs.
    return Link(label, WithPrologue(vertex, ""), WithPrologue(ShaderSources::kDepthFragment, ""),
                varyings);
}

bool GlProgram::Link(const std::string& label, const std::string& vertex,
                     const std::string& fragment, const std::vector<const char*>& varyings) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
    // Both stages compile before either is checked, so errors in both are logged in one run.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // GL reads the list of captured outputs at link time, so it has to be set before
    // glLinkProgram.
    if (!varyings.empty())
        glTransformFeedbackVaryings(program_, static_cast<GLsizei>(varyings.size()),
                                    varyings.data(), GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program_);
    // The linked program keeps its attached shaders alive; deleting them here ties their lifetime
    // to it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error("[GlProgram.Build] " + label + " link:\n" + log);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A name the program lacks is stored as -1 as well, so it costs one GL query and not one per
    // frame.
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, int v) {
    // A location of -1 is skipped, here and in the other setters, so callers may offer values that
    // the shader does not use. Sampler units go through this overload too.
    if (int l = Location(name); l >= 0) glUniform1i(l, v);
}
void GlProgram::Set(const char* name, float v) {
    if (int l = Location(name); l >= 0) glUniform1f(l, v);
}
void GlProgram::Set(const char* name, const Vector2& v) {
    if (int l = Location(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void GlProgram::Set(const char* name, const Vector3& v) {
    if (int l = Location(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void GlProgram::Set(const char* name, const Vector4& v) {
    if (int l = Location(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void GlProgram::Set(const char* name, const Color& c) {
    if (int l = Location(name); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void GlProgram::Set(const char* name, const Matrix4x4& m) {
    if (int l = Location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}
void GlProgram::SetMat3(const char* name, const Matrix4x4& m) {
    if (int l = Location(name); l >= 0) {
        // Takes the first three floats of each column and leaves out the fourth, since the source
        // is stored by columns: indices 3, 7 and 11 are skipped, as is the last column.
        float n[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
        glUniformMatrix3fv(l, 1, GL_FALSE, n);
    }
}
void GlProgram::SetArray(const char* name, const Matrix4x4* m, int count) {
    // The count check comes before m[0] is touched, so an empty array is fine. The upload reads
    // count matrices in one run, which needs Matrix4x4 to hold its 16 floats and nothing else.
    if (int l = Location(name); l >= 0 && count > 0) glUniformMatrix4fv(l, count, GL_FALSE, m[0].m);
}
void GlProgram::SetArray(const char* name, const Vector4* v, int count) {
    // Reads on from the first x, so Vector4 has to be exactly four packed floats in x, y, z, w
    // order.
    if (int l = Location(name); l >= 0 && count > 0) glUniform4fv(l, count, &v[0].x);
}

}  // namespace zk
