#pragma once
// Scratches that swords leave on a painted surface (MeshPaint): when the
// lowest point of a swordsman's blade comes within `reach` of the surface,
// a small brush is projected straight down onto it there. Stamps follow the
// way the tip went since the last frame, so a blade swept across the
// training mat draws a line.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Texture2D;
}

namespace zarvik {

class MeshPaint;
class ZarvikUnit;

class BladeMarks : public zk::Component {
    ZK_COMPONENT(BladeMarks, zk::Component)
public:
    zk::Ref<MeshPaint> meshPaint;      // the surface, lying flat (its object's y is its height)
    zk::Asset<zk::Texture2D> texture;  // the scratch's brush image
    float reach = 0.05f;               // m above the surface a blade tip marks it
    float spot = 0.09f;                // m across the brush lands

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("meshPaint", meshPaint);
        v("texture", texture);
        v("reach", reach);
        v("spot", spot);
    }

    void LateUpdate() override;
    /// Marks the surface under a blade tip at `tip` (world), if it is near
    /// enough. True when it painted.
    bool MarkAt(const zk::Vector3& tip);
    int marks() const { return marks_; }

private:
    void MarkBladeOf(ZarvikUnit* unit);
    struct Touch {
        const ZarvikUnit* unit;
        zk::Vector3 tip;  // its lowest point last frame
    };
    std::vector<Touch> touching_, touchingNext_;  // last frame's tips, this frame's
    int marks_ = 0;
};

}  // namespace zarvik
