#pragma once
// Human.glb read back with tinygltf into plain arrays, in the file's own
// (glTF) space, for the checks.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"

namespace chargen::test {

struct HumanModel {
    bool loaded = false;
    std::string error;
    std::vector<std::string> nodeNames;
    std::vector<int> nodeParent;
    std::vector<zk::Matrix4x4> nodeLocal, nodeWorld;
    std::map<std::string, int> nodeByName;
    int skeleton = -1;
    std::vector<int> joints;  ///< skin joint i -> node
    std::vector<zk::Matrix4x4> inverseBind;
    std::vector<zk::Vector3> positions;
    std::vector<zk::Color32> colors;
    std::vector<std::array<int, 4>> vertexJoints;  ///< skin joint indices
    std::vector<std::array<float, 4>> vertexWeights;
    std::vector<uint32_t> indices;  ///< all primitives, into the vertex list
    int primitives = 0;
    std::vector<uint32_t> primitiveFirstVertex;  ///< where each primitive's vertices start

    static HumanModel Load(const std::string& path);
    /// Name of the node of skin joint j.
    const std::string& JointName(int j) const { return nodeNames[joints[j]]; }
    /// World matrices of the joints after extra local rotations per node.
    std::vector<zk::Matrix4x4> PosedJointWorlds(
        const std::map<std::string, zk::Quaternion>& turns) const;
    /// Vertex positions skinned with the joint worlds (linear blend).
    std::vector<zk::Vector3> Skin(const std::vector<zk::Matrix4x4>& jointWorlds) const;
};

}  // namespace chargen::test
