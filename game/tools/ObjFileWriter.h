#pragma once
// Writes triangle meshes as Wavefront OBJ text for modelling tools: positions,
// optional texture coordinates, normals, and faces whose corners use one
// number for position, texture coordinate and normal. Numbers are written
// with eight decimals and a point, whatever the process locale.
//
// What OBJ readers accept shapes three choices: the first line is a comment,
// a face refers to normals only when there is a normal per position (and to
// texture coordinates likewise), and one or two indices left over after the
// last whole triangle are ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zk {
class Mesh;
}

namespace zarvik {

class ObjFileWriter {
public:
    /// The mesh's positions, uvs and normals with one submesh's triangles.
    static std::string ToText(const zk::Mesh& mesh, int subMeshIndex);
    static std::string ToText(const std::vector<zk::Vector3>& positions,
                              const std::vector<zk::Vector2>& uvs,
                              const std::vector<zk::Vector3>& normals,
                              const std::vector<uint32_t>& indices);
};

}  // namespace zarvik
