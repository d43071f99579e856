#pragma once
// The onlookers: a low-poly figure of tapered boxes, each box carried rigidly
// by one bone of the humanoid rig, and its clips baked into vertex-animation
// textures, so that a crowd plays them on the GPU without bones.
//
// Texture layout: one column per vertex (in the mesh's order), one row per
// baked frame; the clips follow each other, `framesPerClip` rows each, frame
// k of a clip at time k / framesPerClip of its length (the clips loop, so the
// frame after the last is the clip's first). A position is quantised to 16
// bits per axis over the baked bounds: the high bytes in one texture, the
// low bytes in another (RGB = xyz, alpha 255), so that plain RGBA8 images
// carry it exactly in every GL, WebGL2 included. Normals take 8 bits per axis
// in a third texture (n * 0.5 + 0.5).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "tools/chargen/gen/MeshData.h"
#include "tools/humanprefab/HumanRig.h"

namespace animgen {

inline constexpr const char* kCrowdMesh = "Meshes/CrowdFigure";
inline constexpr const char* kCrowdPositionHigh = "Textures/Crowd/PositionHigh";
inline constexpr const char* kCrowdPositionLow = "Textures/Crowd/PositionLow";
inline constexpr const char* kCrowdNormals = "Textures/Crowd/Normals";
inline constexpr const char* kCrowdShader = "Crowd/VertexAnimation";
inline constexpr int kCrowdFramesPerClip = 32;

struct CrowdFigure {
    /// Bind pose in the figure's space (feet on y = 0, facing +z); each
    /// vertex has one influence, weight 1, on the rig bone that carries it.
    chargen::MeshData mesh;
};

/// Vertex colours: alpha 255 keeps the colour, alpha 0 marks the shirt, which
/// takes the material's colour instead (one mesh, many team colours).
CrowdFigure BuildCrowdFigure(const std::vector<humanprefab::RigBone>& rig);

/// The figure as a skinned glTF binary over the rig's bones.
std::vector<uint8_t> WriteCrowdFigureGlb(const std::vector<humanprefab::RigBone>& rig,
                                         const CrowdFigure& figure);

struct BakedClip {
    std::string name;  // the clip's asset name
    /// Stood on the ground at every frame (a run: the lowest point, the
    /// planted foot, at y = 0), or only at its lowest frame (a cheer's hops
    /// leave the ground).
    bool groundEveryFrame = true;
    int firstRow = 0;
    int frames = 0;
    float length = 0;  // s
};

struct VertexAnimationBake {
    int width = 0, height = 0;                                   // vertices, rows
    std::vector<zk::Color32> positionHigh, positionLow, normal;  // width x height, row 0 first
    zk::Vector3 boundsMin, boundsSize;                           // m, figure space
    std::vector<BakedClip> clips;
};

/// Poses the figure at every frame of every clip and quantises the result.
VertexAnimationBake BakeVertexAnimation(
    const std::vector<humanprefab::RigBone>& rig, const CrowdFigure& figure,
    const std::vector<std::pair<BakedClip, const zk::AnimationClip*>>& clips, int framesPerClip);

}  // namespace animgen
