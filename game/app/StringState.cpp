/*
 * Keeps a current and a previous state name together with a clock that restarts at each change.
 * SetState resets the clock and scratch values, AddTime then moves the clock on, and HasTrigger
 * looks at the span between the last two clock readings.
 */
#include "game/app/StringState.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace zarvik {

StringState::StringState(std::vector<std::string> names) : states(std::move(names)) {
    if (states.empty()) {
        zk::Log::Error("[StringState.New] No states");
        return;
    }
    currentState = states[0];
}

bool StringState::IsEqual(std::string_view name) const {
    if (!IsKnown(name)) ErrorState(name);
    return currentState && *currentState == name;
}

void StringState::SetState(std::string_view name) {
    if (!IsKnown(name)) ErrorState(name);
    // Swapping keeps both strings' buffers, so steady play does not allocate.
    prevState.swap(currentState);
    // After the swap this holds the older previous name, or nothing at the first change, since the
    // constructor fills only currentState.
    if (currentState) {
        currentState->assign(name);
    } else {
        currentState.emplace(name);
    }
    stringValue.clear();
    hasChanged = true;
    boolValue = false;
    intValue = 0;
    floatValue = 0;
    prevTime = -1;
    currentTime = 0;
}

bool StringState::ConsumeChanged() {
    bool changed = hasChanged;
    hasChanged = false;
    return changed;
}

void StringState::AddTime(float deltaTime) {
    // With steps of 0.5 the second call leaves the span 0.5 to 1.0, in which HasTrigger(0.7) is
    // true.
    prevTime = currentTime;
    currentTime += deltaTime;
}

bool StringState::IsKnown(std::string_view name) const {
    return std::find(states.begin(), states.end(), name) != states.end();
}

void StringState::ErrorState(std::string_view name) const {
    std::string message = "[StringState.SetState] 引数未定義:";
    message += name;
    message += " 引数候補: [";
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i > 0) message += ", ";
        message += states[i];
    }
    message += "]";
    zk::Log::Error(message);
}

}  // namespace zarvik
