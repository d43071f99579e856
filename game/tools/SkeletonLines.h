#pragma once
// Draws a transform tree as lines from each bone to its children (one line
// renderer per bone with children), shifted by `offset`: a pose shown beside
// the body that plays it. Rebuilt after every frame's updates.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

namespace zk {
class LineRenderer;
}

namespace zarvik {

class SkeletonLines : public zk::Component {
    ZK_COMPONENT(SkeletonLines, zk::Component)
public:
    zk::Ref<zk::Transform> skeleton;  // its root's children are drawn, not the root
    zk::Vector3 offset;               // m, world
    zk::Color color{0.2f, 0.9f, 1.0f, 1};
    float width = 0.03f;  // m

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("skeleton", skeleton);
        v("offset", offset);
        v("color", color);
        v("width", width);
    }

    void LateUpdate() override;
    static constexpr const char* kMaterial = "Materials/PoseLine";  // unlit, vertex colour
    /// Bones drawn (lines from a bone to its children), for tests.
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    void Build();
    struct Line {
        zk::Ref<zk::Transform> bone;
        zk::Ref<zk::LineRenderer> renderer;
    };
    std::vector<Line> lines_;
    bool built_ = false;
};

}  // namespace zarvik
