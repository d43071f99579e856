#pragma once
// A broken piece of a generated mesh, moved so that its vertices sit round
// its own centre (where a body of it turns), with where that centre sat.
#include <memory>
#include <vector>

namespace zk {
class Mesh;
}

namespace assetgen {

struct MeshPiece {
    std::shared_ptr<zk::Mesh> mesh;
    float centre[3];  // where the piece sits in the whole's frame
};

/// Each part's vertices made relative to its volume's centre, in order.
std::vector<MeshPiece> CentredPieces(const std::vector<std::shared_ptr<zk::Mesh>>& parts);

}  // namespace assetgen
