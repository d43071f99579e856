#pragma once
// Everything drumgen writes, as (path under assets/, bytes) pairs in a fixed
// order. The broken pieces are cut from the intact drum mesh by the game's
// mesh cutter, so the tool that breaks things in play also made them.
#include <memory>
#include <vector>

#include "tools/assetgen/GeneratedFile.h"
#include "tools/assetgen/MeshPiece.h"

namespace zk {
class Mesh;
}

namespace drumgen {

using assetgen::GeneratedFile;

std::vector<GeneratedFile> GenerateDrumAssets();

/// The intact drum: a steel barrel with rolled rims and two rolling hoops,
/// standing on its base at the origin; metres.
std::shared_ptr<zk::Mesh> DrumMesh();
/// The broken drum, each piece's vertices relative to the piece's centre.
using Piece = assetgen::MeshPiece;
std::vector<Piece> DrumPieces();

}  // namespace drumgen
