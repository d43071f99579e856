#pragma once
// Blood on the floor: flat splats where drops landed, kept until the level
// ends. The marks hang under the level's object (On) and go with it. A fixed
// ring of `maxMarks` quads drawn as one transparent mesh; when the ring is
// full the oldest mark makes room. A new mark spreads to its size over
// `growSeconds` (scaled time). The mesh is rebuilt only in frames where marks
// were added or are still spreading; a level with settled blood allocates
// nothing per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldRange.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zk {
class Mesh;
}

namespace zarvik {

class BloodMarks : public zk::Component {
    ZK_COMPONENT(BloodMarks, zk::Component)
public:
    int maxMarks = 512;
    float growSeconds = 0.2f;  ///< scaled seconds for a mark to spread
    std::string material = "Materials/BloodMark";

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("maxMarks", maxMarks, zk::FieldRange{0, 10000});  // sizes the mark pool
        v("growSeconds", growSeconds);
        v("material", material);
    }

    /// The marks of `owner` (a level's object): its child "BloodMarks",
    /// made on first use, or the one made ahead by Prepare.
    static BloodMarks* On(zk::GameObject& owner);
    /// Makes ahead, under `holder` (which stays), the marks the next owner's
    /// first mark takes: a level's first drop of blood then builds no mesh
    /// and no object inside a step. One at a time.
    static void Prepare(zk::GameObject& holder);

    /// A mark centred at `position` (world metres, on the surface) lying
    /// flat on the plane of `normal`, `size` metres across and `stretch`
    /// times as long along `along` (a world direction; zero: any way).
    void Add(const zk::Vector3& position, const zk::Vector3& normal, float size,
             const zk::Vector3& along, float stretch);
    /// Marks on the floor now (at most maxMarks).
    int count() const { return count_; }
    void Clear();

    void Awake() override;
    void LateUpdate() override;

private:
    struct Mark {
        zk::Vector3 center, axisU, axisV;  // local space; half extents along each
        float age = 0;
        uint8_t variant = 0;  // which splat of the 2 x 2 atlas
    };
    void Rebuild();
    float NextRandom();

    std::vector<Mark> marks_;  // ring, capacity maxMarks
    int next_ = 0, count_ = 0;
    bool dirty_ = false;
    uint32_t rng_ = 0x2545F491u;
    std::shared_ptr<zk::Mesh> mesh_;
    // Rebuild's streams, kept between frames: the mesh copies them into
    // the room it already has, so a growing pool of marks allocates only
    // at a new count.
    std::vector<zk::Vector3> verts_, normals_;
    std::vector<zk::Vector2> uvs_;
    std::vector<uint32_t> indices_;
};

}  // namespace zarvik
