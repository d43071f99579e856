#pragma once
// Plain draw data of the screen overlay, produced by the UI canvas and drawn
// by the render device after the 3D scene: triangles in screen pixels (origin
// bottom-left), each vertex with a texture coordinate and an 8-bit colour,
// grouped into batches that share a texture. Batches are drawn in order with
// alpha blending and no depth test or scissor, so later batches cover earlier
// ones. A null texture samples opaque white (plain coloured shapes).
#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace zk {

class Texture;

struct UiVertex {
    Vector2 position;  ///< pixels, origin bottom-left
    Vector2 uv;        ///< texture coordinates, v = 0 at the bottom of the image
    Color32 color;
};

struct UiBatch {
    Texture* texture = nullptr;  ///< null: white
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  ///< a multiple of 3
};

struct UiDrawList {
    std::vector<UiVertex> vertices;  ///< three per triangle
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    /// Starts a new batch unless the last one already uses this texture.
    void SetTexture(Texture* texture) {
        if (!batches.empty() && batches.back().texture == texture) return;
        batches.push_back({texture, static_cast<uint32_t>(vertices.size()), 0});
    }
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        if (batches.empty()) SetTexture(nullptr);
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        batches.back().vertexCount += 3;
    }
    /// Axis-aligned rectangle from (x0, y0) to (x1, y1) pixels with uv from
    /// (u0, v0) to (u1, v1).
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 Color32 color) {
        UiVertex p00{{x0, y0}, {u0, v0}, color}, p10{{x1, y0}, {u1, v0}, color},
            p11{{x1, y1}, {u1, v1}, color}, p01{{x0, y1}, {u0, v1}, color};
        AddTriangle(p00, p10, p11);
        AddTriangle(p00, p11, p01);
    }
};

}  // namespace zk
