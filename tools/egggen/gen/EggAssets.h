#pragma once
// Everything egggen writes, as (path under assets/, bytes) pairs in a fixed
// order. The shells are cut from one thick egg shell by the game's mesh
// cutter: twelve wedges round the axis, seven bands up it (the tip in four), the open bottom
// (the egg stands on its rim) cut away.
#include <memory>
#include <vector>

#include "tools/assetgen/GeneratedFile.h"
#include "tools/assetgen/MeshPiece.h"

namespace zk {
class Mesh;
}

namespace egggen {

using assetgen::GeneratedFile;

std::vector<GeneratedFile> GenerateEggAssets();

inline constexpr float kHeight = 2.5f;     // m, rim to tip of the whole egg
inline constexpr float kRadius = 1.0f;     // m, widest outer radius
inline constexpr float kThickness = 0.1f;  // m
inline constexpr float kRimHeight = 0.2f;  // m, the open bottom is cut here

/// The closed thick shell (outer surface out, inner surface in), standing on
/// its bottom tip at the origin; metres.
std::shared_ptr<zk::Mesh> ShellMesh();
/// The pieces, each with its vertices relative to its centre.
using Piece = assetgen::MeshPiece;
std::vector<Piece> ShellPieces();

}  // namespace egggen
