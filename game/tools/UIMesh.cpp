/*
 * Draws a mesh as UI triangles. Start decides whether the element may draw; Populate then walks
 * each submesh's index list and emits screen-space vertices with a blended colour.
 */
#include "game/tools/UIMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace zarvik {

ZK_COMPONENT_IMPL(UIMesh)

void UIMesh::Start() {
    // Decided once: a mesh or material assigned after Start does not make the element appear,
    // while Populate tests both again in case one has gone since.
    shown_ = mesh && material;
    if (!shown_) zk::Log::Error("Mesh or Material is not assigned.");
}

void UIMesh::Populate(zk::UiDrawList& out, const zk::UiPaintContext& ctx) {
    if (!shown_ || !mesh || !material) return;
    const zk::Mesh& m = *mesh.get();
    const auto& vertices = m.vertices();
    const auto& uv = m.uv();
    const auto& colors = m.colors32();
    const zk::Color32 tint = VertexColor(ctx);
    const zk::Color mc = material->color();
    // Brings the byte c to 0..1, and the added 0.5 rounds to nearest: 255, 0.5 and 255 give 127.5,
    // stored as 128.
    auto mul = [](uint8_t a, float b, uint8_t c) {
        return static_cast<uint8_t>(a * b * (c / 255.0f) + 0.5f);
    };
    out.SetTexture(material->mainTexture().get());
    auto vertex = [&](uint32_t i) {
        const zk::Vector3 s = ctx.localToScreen.MultiplyPoint3x4({vertices[i].x, vertices[i].y, 0});
        const zk::Color32 vc = i < colors.size() ? colors[i] : zk::Color32(255, 255, 255, 255);
        return zk::UiVertex{{s.x, s.y},
                            i < uv.size() ? uv[i] : zk::Vector2{},
                            zk::Color32(mul(tint.r, mc.r, vc.r), mul(tint.g, mc.g, vc.g),
                                        mul(tint.b, mc.b, vc.b), mul(tint.a, mc.a, vc.a))};
    };
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& tri = m.GetTriangles(s);
        for (size_t t = 0; t + 2 < tri.size(); t += 3) {
            // Skips the whole triangle, because vertex() reads the position unchecked; missing
            // colours or uvs only fall back to defaults.
            if (tri[t] >= vertices.size() || tri[t + 1] >= vertices.size() ||
                tri[t + 2] >= vertices.size())
                continue;
            out.AddTriangle(vertex(tri[t]), vertex(tri[t + 1]), vertex(tri[t + 2]));
        }
    }
}

}  // namespace zarvik
