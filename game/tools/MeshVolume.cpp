/*
 * Adds up one signed tetrahedron per triangle across all submeshes, so a closed surface split into
 * submeshes is measured as one body.
 */
#include "game/tools/MeshVolume.h"

#include <cmath>

#include "engine/render/Mesh.h"

namespace zarvik {

double MeshVolume(const zk::Mesh& mesh, zk::Vector3* centroid) {
    double v = 0, cx = 0, cy = 0, cz = 0;
    const auto& p = mesh.vertices();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& tris = mesh.GetTriangles(sub);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const zk::Vector3 &a = p[tris[t]], &b = p[tris[t + 1]], &c = p[tris[t + 2]];
            double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
            double qx = c.x, qy = c.y, qz = c.z;
            // The corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6.
            double d =
                (ax * (by * qz - bz * qy) - ay * (bx * qz - bz * qx) + az * (bx * qy - by * qx)) /
                6;
            v += d;
            // The mean of four corners; the origin is the fourth and adds nothing.
            cx += d * (ax + bx + qx) / 4;
            cy += d * (ay + by + qy) / 4;
            cz += d * (az + bz + qz) / 4;
        }
    }
    // A volume near zero leaves *centroid untouched.
    if (centroid && std::fabs(v) > 1e-12) *centroid = {float(cx / v), float(cy / v), float(cz / v)};
    return v;
}

}  // namespace zarvik
