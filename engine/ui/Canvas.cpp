/*
 * Fits root canvases to the screen, flattens the graphics below each into one list in drawing
 * order, and uses that list both to paint and to find what a pointer hits. Enabling and disabling
 * maintain a shared list of canvases, which RootCanvases filters by world and sorts. Layout has to
 * come before CollectGraphics, because the entries copy appliedScale_ and the graphics are painted
 * and hit where layout put them. DrawAll does both in that order; Raycast leaves the layout to its
 * caller.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransform.h"

namespace zk {

ZK_COMPONENT_IMPL(Canvas)

namespace {

// Applies each rectangle before the ones below it. Objects without a RectTransform are passed
// through, and inactive objects are laid out as well.
void LayoutBelow(GameObject& go) {
    for (const auto& child : go.children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) rt->ApplyLayout();
        LayoutBelow(*child);
    }
}

// Alpha and blocks are passed by value, so a group affects its own object and what lies below it
// but not its siblings. Two nested groups of alpha 0.5 give 0.25, and once a group stops raycasts
// no group below can allow them again. An inactive object cuts off its whole subtree; a disabled
// group is ignored.
void Collect(const GameObject& go, float alpha, bool blocks, float scale,
             std::vector<Canvas::Entry>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            out.push_back({g, alpha, blocks, scale});
    for (const auto& child : go.children()) Collect(*child, alpha, blocks, scale, out);
}

// Every enabled canvas of every world, in the order they were enabled.
std::vector<Canvas*>& Enabled() {
    // Constructed on the first call, so it exists whichever canvas is enabled first.
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Unlike isRootCanvas, this ignores disabled canvases above, so a canvas below a disabled one is
// drawn in its own right.
bool IsDrawingRoot(const Canvas& c) {
    if (!c.isActiveAndEnabled()) return false;
    // Canvases below an active one belong to it.
    for (GameObject* p = c.gameObject().parent(); p; p = p->parent())
        if (auto* above = p->GetComponent<Canvas>(); above && above->isActiveAndEnabled())
            return false;
    return true;
}

// Depth-first scene order, by sibling indices from the root down.
bool SceneOrderLess(const GameObject& a, const GameObject& b) {
    constexpr int kDepth = 64;
    int pathA[kDepth], pathB[kDepth];
    auto path = [](const GameObject& go, int* out) {
        // The indices are gathered from the object up and then reversed, so that comparison starts
        // at the root end.
        int n = 0;
        for (const GameObject* g = &go; g && n < kDepth; g = g->parent())
            out[n++] = g->transform().GetSiblingIndex();
        std::reverse(out, out + n);
        return n;
    };
    const int na = path(a, pathA), nb = path(b, pathB);
    for (int i = 0; i < std::min(na, nb); ++i)
        if (pathA[i] != pathB[i]) return pathA[i] < pathB[i];
    // One path is the start of the other, so the ancestor comes first: {0, 2} before {0, 2, 1}.
    // Equal paths give false, as std::sort requires.
    return na < nb;
}

}  // namespace

// Blends in log2 space so that doubling one axis and halving the other cancel at a match of 0.5.
// For a 1080x1920 reference on a 2160x1920 screen, logW is 1 and logH is 0: match 0 gives 2, match
// 1 gives 1 and match 0.5 gives about 1.41. Without a usable reference or screen size, a
// scaleFactor of zero or less becomes 1, since Layout divides by the result.
float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 &&
        screenHeight > 0) {
        float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
        float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
        float match = Mathf::Clamp01(matchWidthOrHeight);
        return std::exp2(logW + (logH - logW) * match);
    }
    return scaleFactor > 0 ? scaleFactor : 1.0f;
}

// Disabled canvases above count too, so switching a parent canvas off does not turn a nested one
// into a root.
bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Layout(int screenWidth, int screenHeight) {
    GameObject& go = gameObject();
    if (isRootCanvas()) {
        auto* rt = go.GetComponent<RectTransform>();
        // This may add a component, so Layout must not reach it while the object is entering the
        // world; Awake checks for that.
        if (!rt) rt = go.AddComponent<RectTransform>();
        const float s = ScaleFor(screenWidth, screenHeight);
        appliedScale_ = s;
        rt->SetDrivenByCanvas(true);
        rt->SetPivot({0.5f, 0.5f});
        // The size is in canvas units, and the scale set below brings it back to pixels. A
        // 2160x3840 screen at s = 2 gives a 1080x1920 rectangle centred at (1080, 1920).
        rt->SetSizeDelta(
            {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s});
        Transform& t = go.transform();
        const Vector3 center{0.5f * static_cast<float>(screenWidth),
                             0.5f * static_cast<float>(screenHeight), 0};
        // Rotation, scale and position are written only when they differ, so repeating the layout
        // leaves a settled transform untouched.
        if (t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
        Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
        // A parent scale of almost zero counts as 1, which keeps the divisions below finite.
        auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
        // Dividing by the parent's scale makes the world scale come out as s: with s = 3 under a
        // parent scaled by 2, the local scale is 1.5.
        Vector3 local{s / safe(parentScale.x), s / safe(parentScale.y), 1 / safe(parentScale.z)};
        if (t.localScale() != local) t.SetLocalScale(local);
        // The pivot is the middle of the rectangle, so putting it at the screen's centre brings
        // the lower left corner to the origin.
        if (Vector3::Distance(t.position(), center) > 1e-4f) t.SetPosition(center);
    } else {
        // A nested canvas takes the scale of the canvas it lives in.
        for (GameObject* p = go.parent(); p; p = p->parent())
            if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) {
                // This is the root's scale from its own last layout, so the root has to be laid
                // out before the nested canvas.
                appliedScale_ = c->appliedScale_;
                break;
            }
    }
    LayoutBelow(go);
}

// A nested canvas, or one without a RectTransform, is left for a later layout.
void Canvas::Awake() {
    // Only with a RectTransform already there: components must not be added
    // while the object is entering the world.
    if (isRootCanvas() && gameObject().GetComponent<RectTransform>())
        Layout(Screen::width(), Screen::height());
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    // The search keeps a canvas from being listed, and so drawn, twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The walk begins at this object with full alpha and raycasts allowed. A CanvasGroup on the canvas
// itself applies, but groups above it are not read.
void Canvas::CollectGraphics(std::vector<Entry>& out) const {
    Collect(gameObject(), 1.0f, true, appliedScale_, out);
}

// Appends to out without clearing it, so the hits of several canvases can be gathered in one list.
void Canvas::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    std::vector<Entry> entries;
    CollectGraphics(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.blocksRaycasts || !e.graphic->raycastTarget()) continue;
        if (!e.graphic->HitTest(screenPoint)) continue;
        RaycastResult r;
        r.gameObject = &e.graphic->gameObject();
        r.module = const_cast<Canvas*>(this);
        r.sortOrderPriority = sortingOrder;
        // The depth is the position in drawing order, counting graphics that were skipped, so a
        // higher value lies on top within this canvas.
        r.depth = static_cast<int>(i);
        r.screenPosition = screenPoint;
        r.worldPosition = {screenPoint.x, screenPoint.y, e.graphic->transform().position().z};
        out.push_back(r);
    }
}

const std::vector<Canvas*>& Canvas::RootCanvases(const World& world) {
    static std::vector<Canvas*> out;
    // The list is shared by all callers, so a loop over the result must not lead to another call,
    // including one through LayoutAll or DrawAll.
    out.clear();
    for (Canvas* c : Enabled())
        if (c->gameObject().world() == &world && IsDrawingRoot(*c)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return SceneOrderLess(a->gameObject(), b->gameObject());
    });
    return out;
}

void Canvas::LayoutAll(const World& world) {
    const int w = Screen::width(), h = Screen::height();
    for (Canvas* c : RootCanvases(world)) c->Layout(w, h);
}

void Canvas::DrawAll(const World& world, UiDrawList& list) {
    list.Clear();
    const int w = Screen::width(), h = Screen::height();
    std::vector<Entry> entries;
    for (Canvas* c : RootCanvases(world)) {
        // Must precede the collection, which copies the scale set here into each entry.
        c->Layout(w, h);
        entries.clear();
        c->CollectGraphics(entries);
        for (const Entry& e : entries) {
            UiPaintContext ctx;
            ctx.localToScreen = e.graphic->transform().localToWorldMatrix();
            ctx.alpha = e.alpha;
            ctx.canvasScale = e.canvasScale;
            e.graphic->Populate(list, ctx);
        }
    }
}

}  // namespace zk
