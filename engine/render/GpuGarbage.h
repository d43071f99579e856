#pragma once
// GL objects can only be deleted with the context current, but meshes and
// textures are freed wherever the last reference drops (often in game code
// with no idea of GL). Their destructors queue the names here and the render
// device deletes them at the start of its next frame, in the context that
// made them (tests and tools may run several contexts in one process).
#include <cstdint>
#include <vector>

namespace zk::GpuGarbage {

/// context: Window::contextId() of the context the name belongs to.
void Buffer(uint32_t name, uint64_t context);
void VertexArray(uint32_t name, uint64_t context);
void Texture(uint32_t name, uint64_t context);
void Framebuffer(uint32_t name, uint64_t context);
void Renderbuffer(uint32_t name, uint64_t context);
/// Deletes what was queued for the current context; names of other
/// contexts wait until theirs is current.
void Flush();

}  // namespace zk::GpuGarbage
