#pragma once
// Everything drumgen writes, as (path under assets/, bytes) pairs in a fixed
// order. The broken pieces are cut from the intact drum mesh by the game's
// mesh cutter, so the tool that breaks things in play also made them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {
class Mesh;
}

namespace drumgen {

struct GeneratedFile {
    std::string path;  // relative to assets/, e.g. "Meshes/OilDrum.obj"
    std::vector<uint8_t> bytes;
};

std::vector<GeneratedFile> GenerateDrumAssets();

/// The intact drum: a steel barrel with rolled rims and two rolling hoops,
/// standing on its base at the origin; metres.
std::shared_ptr<zk::Mesh> DrumMesh();
/// The broken drum, each piece's vertices relative to the piece's centre.
struct Piece {
    std::shared_ptr<zk::Mesh> mesh;
    float centre[3];  // where the piece sits in the drum's frame
};
std::vector<Piece> DrumPieces();

}  // namespace drumgen
