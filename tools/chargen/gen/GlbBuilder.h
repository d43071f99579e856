#pragma once
// Assembles a glTF 2.0 binary (.glb) with tinygltf from engine-space data.
//
// glTF is right-handed with the asset's front on +z, so a character's right
// hand lies on -x; the engine has +x on the right. Everything passed in is in
// engine space and is mirrored across x on the way out (positions, normals,
// node translations and rotations, winding order), so the file is a correct
// glTF that viewers show the right way round, and a loader turns it back by
// the same mirror. Inverse bind matrices are computed from the written nodes,
// so they match what any loader composes.
#include <tiny_gltf.h>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tools/chargen/gen/MeshData.h"

namespace chargen {

class GlbBuilder {
public:
    GlbBuilder();

    int AddMaterial(const std::string& name, const zk::Color& baseColor, float metallic,
                    float roughness);
    /// One mesh with a primitive per (mesh data, material) pair.
    int AddMesh(const std::string& name, const std::vector<std::pair<const MeshData*, int>>& parts);
    /// A node under 'parent' (-1: a scene root) with its local pose.
    int AddNode(const std::string& name, int parent, const zk::Vector3& translation = {},
                const zk::Quaternion& rotation = {}, int mesh = -1);
    /// A skin over 'joints' (node indices; vertex joint i refers to joints[i]).
    int AddSkin(const std::string& name, const std::vector<int>& joints, int skeleton);
    void SetNodeSkin(int node, int skin);

    /// The whole file; the same model always gives the same bytes.
    std::vector<uint8_t> Write() const;

private:
    int AddAccessor(const void* data, size_t bytes, size_t count, int componentType, int type,
                    int target, bool normalized);

    tinygltf::Model model_;
    std::vector<int> parents_;
};

}  // namespace chargen
