#pragma once
// GL objects can only be deleted with the context current, but meshes and
// textures are freed wherever the last reference drops (often in game code
// with no idea of GL). Their destructors queue the names here and the render
// device deletes them at the start of its next frame.
#include <cstdint>
#include <vector>

namespace zk::GpuGarbage {

void Buffer(uint32_t name);
void VertexArray(uint32_t name);
void Texture(uint32_t name);
void Framebuffer(uint32_t name);
void Renderbuffer(uint32_t name);
/// Deletes everything queued; the GL context must be current.
void Flush();

}  // namespace zk::GpuGarbage
