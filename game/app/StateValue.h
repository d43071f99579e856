#pragma once
// Polled state of an arbitrary value type (in practice an enumeration). The
// owner adds its step to `time` and lowers `hasChanged` itself.
#include <string>
#include <vector>

namespace zarvik {

template <class T>
class StateValue {
public:
    float time = 0;  // seconds since the last Set
    bool hasChanged = false;
    T prevState{};
    T currentState{};
    std::vector<std::string> states;  // kept for the owner; not consulted here

    explicit StateValue(std::vector<std::string> names = {}) : states(std::move(names)) {}

    const T& state() const { return currentState; }

    /// No comparison with the current value: setting it again restarts it.
    void Set(const T& value) {
        prevState = currentState;
        currentState = value;
        hasChanged = true;
        time = 0;
    }
};

}  // namespace zarvik
