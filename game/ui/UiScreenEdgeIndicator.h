#pragma once
// An arrow on the edge of the screen toward an object the camera does not
// show (the riding goal, an enemy off to the side). Works on its own from its
// scene settings every frame: nothing in the battle code calls it.
//
// The arrow art points down its local -y: the rotation rule below (the
// direction's angle plus 90 degrees) then lays it along the direction from
// the screen's centre toward the target.
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace zarvik {

class UiScreenEdgeIndicator : public zk::Component {
    ZK_COMPONENT(UiScreenEdgeIndicator, zk::Component)
public:
    zk::Ref<zk::Transform> target;
    zk::Ref<zk::RectTransform> root;  ///< the arrow
    bool autoShowHide = true;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("root", root);
        v("autoShowHide", autoShowHide);
    }

    /// Pixels kept between the arrow and the screen's edges, on a screen big
    /// enough; a smaller screen keeps its centre instead of inverting.
    static constexpr float kInset = 128;

    struct Placement {
        bool onScreen = false;  ///< in front of the camera and inside the screen
        zk::Vector2 point;      ///< where the arrow goes, screen pixels
        float angle = 0;        ///< about the screen's z axis, degrees
    };
    /// Where the arrow goes for a projected target: `screen` is (x, y) in
    /// pixels and z the depth in front of the camera (negative behind it).
    static Placement Place(const zk::Vector3& screen, float width, float height);

    void Start() override;
    void Update() override;

private:
    zk::Ref<zk::RectTransform> rectTransform_;
};

}  // namespace zarvik
