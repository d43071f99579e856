/*
 * Turns a press or release into a ranked list of hits and calls handlers on objects found from the
 * front one. data_ lives on between events: Down records the pressed object, and Up or Cancel uses
 * that record and then clears it. held_ pairs the two, so a release without a press does nothing.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"

namespace zk {

namespace {

// An inactive object hides its whole subtree, while a disabled raycaster hides only itself.
void FindRaycasters(const GameObject& go, std::vector<BaseRaycaster*>& out) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
        if (auto* r = dynamic_cast<BaseRaycaster*>(c.get()); r && r->isActiveAndEnabled())
            out.push_back(r);
    for (const auto& child : go.children()) FindRaycasters(*child, out);
}

}  // namespace

void EventSystem::RaycastAll(const World& world, const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) {
    results.clear();
    Canvas::LayoutAll(world);
    for (Canvas* c : Canvas::RootCanvases(world)) c->Raycast(eventData.position, results);
    std::vector<BaseRaycaster*> raycasters;
    for (const auto& root : world.roots()) FindRaycasters(*root, raycasters);
    for (BaseRaycaster* r : raycasters) {
        size_t first = results.size();
        r->Raycast(eventData, results);
        // Module and priority are set here for the hits this raycaster added, overriding whatever
        // it wrote itself.
        for (size_t i = first; i < results.size(); ++i) {
            results[i].module = r;
            results[i].sortOrderPriority = r->sortOrderPriority();
        }
    }
    // Stable, so hits of equal rank stay in the order gathered: canvases first, then raycasters.
    std::stable_sort(results.begin(), results.end(), RaycastResult::Before);
}

// No release is sent to the pressed object, and an Up that follows finds held_ false and returns.
void EventSystem::Reset() {
    data_ = PointerEventData{};
    held_ = false;
}

void EventSystem::ProcessPointer(World& world, PointerAction action, Vector2 position,
                                 double time) {
    data_.delta = position - data_.position;
    data_.position = position;
    // A move updates only the position and delta; it casts no ray and calls no handler.
    if (action == PointerAction::Move) return;

    RaycastAll(world, data_, scratch_);
    data_.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
    GameObject* over = data_.pointerCurrentRaycast.gameObject.get();

    if (action == PointerAction::Down) {
        if (held_) return;  // a second press without a release: keep the first
        // Set even when the press hits nothing, so the matching release is still consumed.
        held_ = true;
        data_.pressPosition = position;
        data_.pointerPressRaycast = data_.pointerCurrentRaycast;
        data_.eligibleForClick = true;
        GameObject* pressed = GetEventHandler<IPointerDownHandler>(over);
        if (pressed)
            Execute<IPointerDownHandler>(pressed,
                                         [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
        else
            pressed = GetEventHandler<IPointerClickHandler>(over);
        data_.pointerPress = pressed;
        data_.rawPointerPress = over;
        return;
    }

    // Up or Cancel.
    if (!held_) return;
    held_ = false;
    if (action == PointerAction::Cancel) data_.eligibleForClick = false;
    GameObject* pressed = data_.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // Looked up afresh under the release point. An object that took the press but has no click
    // handler of its own gets no click, even if an ancestor has one.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && data_.eligibleForClick) {
        // The gap is measured from the previous click, on whichever object it fell: clicks at 1.0,
        // 1.2 and 1.6 seconds count 1, 2, 1.
        data_.clickCount = time - data_.clickTime < 0.3 ? data_.clickCount + 1 : 1;
        data_.clickTime = time;
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    // Cleared only after the handlers have run, so they can still read the press from data_.
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
}

}  // namespace zk
