#pragma once
// GL buffers of one Mesh, owned by it and filled by the render device.
#include <cstdint>
#include <vector>

namespace zk {

struct GpuMesh {
    uint32_t vao = 0, vertexBuffer = 0, skinBuffer = 0, indexBuffer = 0;
    uint64_t geometryVersion = 0, skinVersion = 0;
    uint64_t context = 0;  // Window::contextId() the names belong to
    bool hasColors = false, hasSkin = false;
    /// First index and count of each submesh in the index buffer.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    ~GpuMesh();
    /// Forgets the names (they belong to another context) so that the next
    /// draw uploads afresh.
    void Reset();
};

}  // namespace zk
