#include "engine/render/GpuGarbage.h"

#include "engine/render/Gl.h"

namespace zk::GpuGarbage {

namespace {
struct Lists {
    std::vector<GLuint> buffers, arrays, textures, framebuffers, renderbuffers;
};
Lists& L() {
    static Lists l;
    return l;
}
}  // namespace

void Buffer(uint32_t name) {
    if (name) L().buffers.push_back(name);
}
void VertexArray(uint32_t name) {
    if (name) L().arrays.push_back(name);
}
void Texture(uint32_t name) {
    if (name) L().textures.push_back(name);
}
void Framebuffer(uint32_t name) {
    if (name) L().framebuffers.push_back(name);
}
void Renderbuffer(uint32_t name) {
    if (name) L().renderbuffers.push_back(name);
}

void Flush() {
    Lists& l = L();
    if (!l.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(l.buffers.size()), l.buffers.data());
    if (!l.arrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(l.arrays.size()), l.arrays.data());
    if (!l.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(l.textures.size()), l.textures.data());
    if (!l.framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(l.framebuffers.size()), l.framebuffers.data());
    if (!l.renderbuffers.empty())
        glDeleteRenderbuffers(static_cast<GLsizei>(l.renderbuffers.size()), l.renderbuffers.data());
    l = Lists{};
}

}  // namespace zk::GpuGarbage
