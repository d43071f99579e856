/*
 * Queues GL object names, each tagged with its kind and context, in one process-wide list and
 * deletes them later. The queueing functions make no GL call, so they need no current context;
 * Flush deletes for whichever context is current and leaves the other entries queued.
 */
#include "engine/render/GpuGarbage.h"

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace zk::GpuGarbage {

namespace {
enum Kind { kBuffer, kArray, kTexture, kFramebuffer, kRenderbuffer };
struct Entry {
    Kind kind;
    GLuint name;
    uint64_t context;
};
std::vector<Entry>& L() {
    // Never destroyed: GL objects held by other statics (cached assets,
    // default textures) are released during static destruction, in an order
    // no one controls, and must still find this list.
    static auto* l = new std::vector<Entry>();
    return *l;
}
// Name 0 means no object in GL, so owners may pass names they never created. Context 0 is dropped
// too, so no entry can match it in Flush.
void Add(Kind kind, uint32_t name, uint64_t context) {
    if (name && context) L().push_back({kind, name, context});
}
}  // namespace

void Buffer(uint32_t name, uint64_t context) {
    Add(kBuffer, name, context);
}
void VertexArray(uint32_t name, uint64_t context) {
    Add(kArray, name, context);
}
void Texture(uint32_t name, uint64_t context) {
    Add(kTexture, name, context);
}
void Framebuffer(uint32_t name, uint64_t context) {
    Add(kFramebuffer, name, context);
}
void Renderbuffer(uint32_t name, uint64_t context) {
    Add(kRenderbuffer, name, context);
}

void Flush() {
    const uint64_t current = Window::currentContextId();
    auto& l = L();
    for (const Entry& e : l) {
        if (e.context != current) continue;
        switch (e.kind) {
            case kBuffer:
                glDeleteBuffers(1, &e.name);
                break;
            case kArray:
                glDeleteVertexArrays(1, &e.name);
                break;
            case kTexture:
                glDeleteTextures(1, &e.name);
                break;
            case kFramebuffer:
                glDeleteFramebuffers(1, &e.name);
                break;
            case kRenderbuffer:
                glDeleteRenderbuffers(1, &e.name);
                break;
        }
    }
    // Must use the same context id as the loop above: an entry erased without being deleted would
    // leak, and one kept would be deleted twice.
    l.erase(
        std::remove_if(l.begin(), l.end(), [&](const Entry& e) { return e.context == current; }),
        l.end());
}

}  // namespace zk::GpuGarbage
