/*
 * Recentres each mesh in place, so the caller's shared parts change too, and pairs it with the
 * offset that undoes the move: a vertex at x = 5 with centre 4 becomes 1.
 */
#include "tools/assetgen/MeshPiece.h"

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/tools/MeshVolume.h"

namespace assetgen {

std::vector<MeshPiece> CentredPieces(const std::vector<std::shared_ptr<zk::Mesh>>& parts) {
    std::vector<MeshPiece> pieces;
    pieces.reserve(parts.size());
    for (const auto& part : parts) {
        zk::Vector3 c;
        zarvik::MeshVolume(*part, &c);
        std::vector<zk::Vector3> moved = part->vertices();
        for (zk::Vector3& v : moved) v -= c;
        part->SetVertices(std::move(moved));
        part->RecalculateBounds();
        pieces.push_back({part, {c.x, c.y, c.z}});
    }
    return pieces;
}

}  // namespace assetgen
