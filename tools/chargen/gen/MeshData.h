#pragma once
// A triangle mesh as the generator builds it, before it is written out:
// engine space, counter-clockwise front faces, optional vertex colours and
// four bone influences per vertex.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

namespace chargen {

struct SkinInfluence {
    std::array<uint8_t, 4> joints{};  ///< bone indices into the rig
    std::array<float, 4> weights{};   ///< sum to 1, largest first, unused = 0
};

struct MeshData {
    std::string name;
    std::vector<zk::Vector3> positions;
    std::vector<zk::Vector3> normals;
    std::vector<zk::Color32> colors;  ///< empty, or one per vertex
    std::vector<SkinInfluence> skin;  ///< empty, or one per vertex
    std::vector<uint32_t> indices;    ///< three per triangle
};

}  // namespace chargen
