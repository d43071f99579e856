#pragma once
// Routes the primary pointer's presses and releases to UI handlers. Each
// event raycasts the world (every root canvas's raycast-target graphics and
// every BaseRaycaster component), ranks the hits (RaycastResult::Before) and
// delivers to the first:
//   down  press handler found from the hit up the hierarchy; the object that
//         took it (or, lacking one, the nearest click handler) is remembered
//   up    release to the remembered object, wherever the pointer is now, then
//         click to it if the pointer is still over that same handler
// Only the topmost hit counts: a graphic without handlers above a fallback
// raycaster still swallows the press.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace zk {

class World;

class EventSystem {
public:
    /// Cancel is a release that never clicks (the app lost focus mid-press).
    enum class PointerAction { Down, Move, Up, Cancel };

    /// Lays out the canvases, then delivers one pointer event. time is the
    /// unscaled time (seconds), for click counting.
    void ProcessPointer(World& world, PointerAction action, Vector2 position, double time = 0);

    /// Every hit at eventData.position, ranked, canvases laid out first.
    static void RaycastAll(const World& world, const PointerEventData& eventData,
                           std::vector<RaycastResult>& results);

    const PointerEventData& pointerData() const { return data_; }
    bool pointerHeld() const { return held_; }
    /// Forgets the press in progress (e.g. when a level is torn down).
    void Reset();

    /// The object that handles H for a hit on go: go or its nearest ancestor
    /// with an active and enabled component implementing H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    /// Calls fn(handler) on every active and enabled H of go; false if none.
    template <class H, class Fn>
    static bool Execute(GameObject* go, Fn&& fn);

private:
    PointerEventData data_;
    bool held_ = false;
    std::vector<RaycastResult> scratch_;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

template <class H, class Fn>
bool EventSystem::Execute(GameObject* go, Fn&& fn) {
    if (!go) return false;
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    return !targets.empty();
}

}  // namespace zk
