#pragma once
// Draws the Rope on its object as a smooth tube: each run of linked particles
// becomes a Catmull-Rom curve (two samples per link) swept by a ring of
// eight vertices, rebuilt every frame in the object's frame. A torn rope
// draws as two tubes. The arrays are kept between frames and copied into
// the mesh's own storage, so a rope of steady length allocates nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zk {

class Mesh;

class RopeRenderer : public Component {
    ZK_COMPONENT(RopeRenderer, Component)
public:
    std::string material = "Materials/Rope";
    float radiusScale = 1.0f;  ///< tube radius over the rope's collision radius

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("material", material);
        v("radiusScale", radiusScale);
    }

    void Awake() override;
    void LateUpdate() override;

private:
    std::shared_ptr<Mesh> mesh_;
    // Scratch kept between frames (rebuilt in full each LateUpdate).
    std::vector<Vector3> points_, curve_, verts_, normals_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
};

}  // namespace zk
