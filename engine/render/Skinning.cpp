/*
 * Poses a mesh on the CPU: each vertex blends up to four palette matrices by bone weight, then the
 * blend transforms its position and normal.
 */
#include "engine/render/Skinning.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/ShaderSources.h"

namespace zk {

void SkinVertices(const Mesh& mesh, const std::vector<Matrix4x4>& palette,
                  std::vector<Vector3>& positions, std::vector<Vector3>& normals) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& w = mesh.boneWeights();
    positions.resize(v.size());
    normals.resize(v.size());
    // This is -1 for an empty palette, which sends each vertex down the unposed copy path below.
    const int last = std::min(static_cast<int>(palette.size()), ShaderSources::kMaxBones) - 1;
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 normal = i < n.size() ? n[i] : Vector3::up();
        if (i >= w.size() || last < 0) {
            positions[i] = v[i];
            normals[i] = normal;
            continue;
        }
        Matrix4x4 skin = Matrix4x4::zero();
        for (int k = 0; k < 4; ++k) {
            // Keeps the lookup inside the palette: with 3 matrices, index 7 reads matrix 2 and
            // index -1 reads matrix 0.
            int idx = std::clamp(w[i].index(k), 0, last);
            float weight = w[i].weight(k);
            const Matrix4x4& b = palette[static_cast<size_t>(idx)];
            for (int e = 0; e < 16; ++e) skin.m[e] += b.m[e] * weight;
        }
        positions[i] = skin.MultiplyPoint3x4(v[i]);
        normals[i] = skin.MultiplyVector(normal);
    }
}

}  // namespace zk
