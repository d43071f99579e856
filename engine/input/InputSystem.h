#pragma once
// Feeds a World its input once per frame, before any Update: the platform's
// queued events and the steps of an input script that are due, in that
// order, each applied to Input and, for pointer events, delivered through the
// UI event system (so handlers see Input already describing that event).
// At the end of the frame the "this frame" flags of Input drop.
//
// The app's platform loop calls PushEvent for every pointer, key and focus
// event it polls; a headless run with --input-script calls SetScript once.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui/EventSystem.h"

namespace zk {

class InputSystem : public WorldSystem {
public:
    InputSystem();
    ~InputSystem() override;

    /// Queues an event for the next OnPreUpdate. Other kinds are ignored.
    void PushEvent(const PlatformEvent& event);
    void SetScript(InputScript script);
    /// Loads a script file; false with a message when it cannot be used.
    bool LoadScript(const std::string& path, std::string& error);
    /// True when a script was set and has delivered every step.
    bool scriptFinished() const { return script_ && script_->finished(); }

    EventSystem& eventSystem() { return events_; }

    void OnPreUpdate() override;
    void OnFrameEnd() override;

private:
    void Deliver(const PlatformEvent& event);

    std::vector<PlatformEvent> queue_;
    std::vector<PlatformEvent> delivering_;  // this frame's events, kept to reuse its room
    std::vector<PlatformEvent> due_;
    std::optional<InputScript> script_;
    EventSystem events_;
};

}  // namespace zk
