#include "engine/input/InputSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace zk {

InputSystem::InputSystem() {
    // One pointer state per process: a new world starts with nothing held.
    Input::Reset();
}

InputSystem::~InputSystem() = default;

void InputSystem::PushEvent(const PlatformEvent& event) {
    switch (event.kind) {
        case PlatformEventKind::PointerDown:
        case PlatformEventKind::PointerMove:
        case PlatformEventKind::PointerUp:
        case PlatformEventKind::KeyDown:
        case PlatformEventKind::KeyUp:
        case PlatformEventKind::FocusLost:
            queue_.push_back(event);
            break;
        default:
            break;
    }
}

void InputSystem::SetScript(InputScript script) {
    script_ = std::move(script);
}

bool InputSystem::LoadScript(const std::string& path, std::string& error) {
    auto script = InputScript::LoadFile(path, error);
    if (!script) return false;
    script_ = std::move(script);
    return true;
}

void InputSystem::Deliver(const PlatformEvent& e) {
    const bool wasHeld = Input::GetMouseButton(0);
    Input::Apply(e);
    const double time = world().clock().unscaledTime;
    const Vector2 at{e.x, e.y};
    switch (e.kind) {
        case PlatformEventKind::PointerDown:
            events_.ProcessPointer(world(), EventSystem::PointerAction::Down, at, time);
            break;
        case PlatformEventKind::PointerMove:
            events_.ProcessPointer(world(), EventSystem::PointerAction::Move, at, time);
            break;
        case PlatformEventKind::PointerUp:
            events_.ProcessPointer(world(), EventSystem::PointerAction::Up, at, time);
            break;
        case PlatformEventKind::FocusLost:
            // The press is released where the pointer was last seen, without a click.
            if (wasHeld) {
                Vector3 p = Input::mousePosition();
                events_.ProcessPointer(world(), EventSystem::PointerAction::Cancel, {p.x, p.y},
                                       time);
            }
            break;
        default:
            break;
    }
}

void InputSystem::OnPreUpdate() {
    // Fresh canvas layout for this frame's raycasts and for every Update that
    // converts screen points (a resize, a HUD made last frame).
    Canvas::LayoutAll(world());
    // Swap out first: a handler may push events (they wait for the next frame).
    delivering_.clear();
    delivering_.swap(queue_);
    for (const PlatformEvent& e : delivering_) Deliver(e);
    if (script_) {
        due_.clear();
        const Clock& c = world().clock();
        script_->Advance(c.frameCount, c.unscaledTime, Screen::width(), Screen::height(), due_);
        for (const PlatformEvent& e : due_) Deliver(e);
    }
}

void InputSystem::OnFrameEnd() {
    Input::EndFrame();
}

}  // namespace zk
