#pragma once
// Draws the MeshFilter's mesh of its object: submesh i with material slot i.
#include "engine/render/Renderer.h"

namespace zk {

class MeshRenderer : public Renderer {
    ZK_COMPONENT(MeshRenderer, Renderer)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
    }
    Bounds bounds() const override;
    void Collect(const ViewData& view, std::vector<DrawItem>& out) override;
};

}  // namespace zk
