#pragma once
// Polled state machine over a fixed list of state names, with one clock and
// four scratch values that every change clears (owners keep per-state data
// there, such as a randomly drawn duration). A name outside the list is
// logged as an error in every build and then used anyway.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

class StringState {
public:
    std::vector<std::string> states;
    /// Empty (null) only when the list of names was empty.
    std::optional<std::string> currentState;
    std::optional<std::string> prevState;
    bool hasChanged = false;
    float prevTime = 0;
    float currentTime = 0;
    bool boolValue = false;
    std::string stringValue;
    std::int32_t intValue = 0;
    float floatValue = 0;

    explicit StringState(std::vector<std::string> names);

    const std::optional<std::string>& state() const { return currentState; }
    float time() const { return currentTime; }

    bool IsEqual(std::string_view name) const;
    /// Restarts even when `name` is already the current state.
    void SetState(std::string_view name);
    bool ConsumeChanged();
    void AddTime(float deltaTime);
    /// Both bounds strict: prev < t < current, so t = 0 is never reported.
    bool HasTrigger(float triggerTime) const {
        return prevTime < triggerTime && triggerTime < currentTime;
    }

private:
    bool IsKnown(std::string_view name) const;
    void ErrorState(std::string_view name) const;
};

}  // namespace zarvik
