#pragma once
// The enclosed volume of a closed triangle mesh (m^3, positive when its faces
// wind outward) and, optionally, its centre of volume: the sum of the signed
// tetrahedra from the origin to every face, in double precision.
#include "engine/math/Vector3.h"

namespace zk {
class Mesh;
}

namespace zarvik {

double MeshVolume(const zk::Mesh& mesh, zk::Vector3* centroid = nullptr);

}  // namespace zarvik
