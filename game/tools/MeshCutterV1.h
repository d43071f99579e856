#pragma once
// Splits a closed triangle mesh in two along a plane and closes each half
// with caps. Edges are split where they cross the plane (each crossing point
// computed the same way from both triangles that share the edge, so the
// halves stay watertight); every cut loop is traced, loops are grouped into
// outlines and holes by containment and ear-clipped, and each cap faces
// along the plane: the positive half's cap looks down -n, the negative
// half's up +n.
//
// The halves carry positions and triangles only, three vertices of their own
// per triangle, in one submesh, with normals recomputed from the faces, so
// they are flat-shaded. As a component it cuts its own object's mesh with the
// plane y = 0 when it starts and places the halves as "Mesh1" (above) and
// "Mesh2" (below).
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "game/tools/CutPlane.h"

namespace zk {
class Mesh;
}

namespace zarvik {

class MeshCutterV1 : public zk::Component {
    ZK_COMPONENT(MeshCutterV1, zk::Component)
public:
    /// Element 0 holds the positive side, element 1 the negative side. A
    /// plane that misses the mesh leaves one of them empty. Loops that do not
    /// close (an open mesh) are left uncapped and logged.
    static std::array<std::shared_ptr<zk::Mesh>, 2> Cut(const zk::Mesh& mesh,
                                                        const CutPlane& plane);

    void Start() override;
};

}  // namespace zarvik
