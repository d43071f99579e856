#pragma once
// The rectangle of a UI element, kept next to the object's Transform (which
// still holds the local position's z, the rotation and the scale).
//
// The element's size is the parent rectangle's size times (anchorMax -
// anchorMin) plus sizeDelta; its pivot (0..1 on each axis) sits at
// anchoredPosition from the anchor reference point, the point of the parent
// rectangle between anchorMin and anchorMax chosen by the pivot. Equal anchors
// give a fixed-size element pinned to one point of its parent; anchors 0 and 1
// stretch it with the parent.
//
// anchoredPosition is what the element keeps when its parent is resized; the
// Transform's local x and y follow from it at every layout pass. Code may
// still move the element through its Transform (transform().SetLocalPosition):
// the next read or layout adopts that position as the new anchoredPosition.
//
// On a screen-overlay canvas world coordinates are screen pixels, so
// transform().position() of an element is its pivot's screen point.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace zk {

class RectTransform : public Component {
    ZK_COMPONENT(RectTransform, Component)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("sizeDelta", sizeDelta_);
        v("anchoredPosition", anchoredPosition_);
    }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 a);
    void SetAnchorMax(Vector2 a);
    /// Both anchors at one point of the parent.
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    void SetPivot(Vector2 p);
    void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    /// The rectangle in local coordinates (the pivot at the origin), canvas units.
    Rect rect() const;
    /// Makes the rectangle size units wide (or high), whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vector2 size);

    /// Corners in world coordinates (screen pixels on an overlay canvas):
    /// bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    /// The nearest RectTransform on the parent object, or null.
    RectTransform* parentRect() const;

    // Shorthands for the Transform's local pose.
    Vector3 localPosition() const;
    void SetLocalPosition(const Vector3& p);
    Vector3 localScale() const;
    void SetLocalScale(const Vector3& s);

    /// Writes anchoredPosition into the Transform for the parent's current
    /// rectangle. The canvas calls it parent first every layout pass.
    void ApplyLayout();
    /// A canvas that owns this rectangle (the root of a screen overlay) sets
    /// its pose itself; layout then leaves the Transform alone.
    void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }
    bool drivenByCanvas() const { return drivenByCanvas_; }

    void Awake() override;

private:
    Vector2 AnchorReference() const;
    void SyncFromTransform() const;
    void WritePosition();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{};

    // The local x, y last written and the anchor reference it was written
    // for, to tell someone else's move of the Transform from our own write.
    bool synced_ = false;
    mutable Vector2 written_{};
    mutable Vector2 referenceAtWrite_{};
    bool drivenByCanvas_ = false;
};

}  // namespace zk
