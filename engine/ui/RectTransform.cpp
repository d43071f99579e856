/*
 * Keeps anchoredPosition and the Transform's local x and y in step. The anchor, pivot and position
 * setters first adopt any outside move, then change their field and write the Transform;
 * ApplyLayout does the same without a change. The final size is not stored: rect() derives it on
 * each call, climbing through the parents. Size setters leave the Transform alone, and children
 * follow at their next layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(RectTransform)

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

// Looks at the direct parent object only; a parent without a RectTransform ends the chain.
RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parentSize{};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    // Parent width 800, anchors 0 and 1 and sizeDelta -20 give 780; a centred pivot then puts x at
    // -390. Without a parent rectangle, sizeDelta is the whole size.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    // For a parent 800 wide with a centred pivot, anchors 0 and 0.5 and our pivot 0.5 give -400 +
    // 800 * 0.25 = -200.
    return pr.min() + Vector2::Scale(pr.size(), Lerp2(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::SyncFromTransform() const {
    // Before the first write there is nothing to compare with, so the stored anchoredPosition wins
    // over the Transform.
    if (!synced_ || drivenByCanvas_) return;
    const Vector3& local = transform().localPosition();
    Vector2 now{local.x, local.y};
    if (now == written_) return;
    // Uses the reference of the last write, not the current one, so a parent resize in between is
    // not mistaken for movement. Moved to 130 with an old reference of 40, the element gets 90.
    anchoredPosition_ = now - referenceAtWrite_;
    written_ = now;
}

void RectTransform::WritePosition() {
    if (drivenByCanvas_) return;
    Vector2 reference = AnchorReference();
    Vector2 target = reference + anchoredPosition_;
    const Vector3& local = transform().localPosition();
    if (local.x != target.x || local.y != target.y)
        transform().SetLocalPosition({target.x, target.y, local.z});
    written_ = target;
    referenceAtWrite_ = reference;
    synced_ = true;
}

void RectTransform::Awake() {
    // A setter may already have placed the element before this runs.
    if (!synced_) WritePosition();
}

void RectTransform::ApplyLayout() {
    // Must come before the write, which would otherwise overwrite a move made through the
    // Transform.
    SyncFromTransform();
    WritePosition();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    SyncFromTransform();
    anchoredPosition_ = p;
    WritePosition();
}

void RectTransform::SetAnchorMin(Vector2 a) {
    SyncFromTransform();
    anchorMin_ = a;
    WritePosition();
}

void RectTransform::SetAnchorMax(Vector2 a) {
    SyncFromTransform();
    anchorMax_ = a;
    WritePosition();
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    SyncFromTransform();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    WritePosition();
}

void RectTransform::SetPivot(Vector2 p) {
    SyncFromTransform();
    // The pivot point keeps its offset from the reference and the rectangle shifts around it: at
    // width 100, going from 0.5 to 0 moves the left edge from -50 to 0 relative to the pivot.
    pivot_ = p;
    WritePosition();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize{};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::SetSize(Vector2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    const Matrix4x4& m = transform().localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

Vector3 RectTransform::localPosition() const {
    return transform().localPosition();
}
void RectTransform::SetLocalPosition(const Vector3& p) {
    transform().SetLocalPosition(p);
}
Vector3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(const Vector3& s) {
    transform().SetLocalScale(s);
}

}  // namespace zk
