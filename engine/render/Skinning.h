#pragma once
// CPU skinning with the same arithmetic as the GPU program: position and
// normal blended from the four weighted bone matrices of the palette (bone
// local-to-world x bind pose). Used to bake a posed mesh for tests, picking
// and mesh tools.
#include <vector>

#include "engine/math/Matrix4x4.h"

namespace zk {

class Mesh;

/// Writes world-space positions and normals of mesh posed by palette.
/// Indices outside the palette read its last matrix, as on the GPU.
void SkinVertices(const Mesh& mesh, const std::vector<Matrix4x4>& palette,
                  std::vector<Vector3>& positions, std::vector<Vector3>& normals);

}  // namespace zk
