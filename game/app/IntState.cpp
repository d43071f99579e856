/*
 * Restarts, advances and polls the two-level state: SetMain also restarts the sub state, and each
 * Consume call hands out its change flag once.
 */
#include "game/app/IntState.h"

namespace zarvik {

void IntState::SetMain(std::int32_t main) {
    mainState = main;
    mainChanged = true;
    subState = 0;
    mainTime = 0;
    // Until the next AddTime, HasTriggerMain(0) holds, because -1 < 0 <= 0.
    prevMainTime = -1;
    subTime = 0;
    prevSubTime = -1;
    subChanged = true;
}

void IntState::SetSub(std::int32_t sub) {
    subState = sub;
    subChanged = true;
    subTime = 0;
    prevSubTime = -1;
}

bool IntState::ConsumeMainChanged() {
    bool changed = mainChanged;
    mainChanged = false;
    return changed;
}

bool IntState::ConsumeSubChanged() {
    bool changed = subChanged;
    subChanged = false;
    return changed;
}

void IntState::AddTime(float deltaTime) {
    prevMainTime = mainTime;
    mainTime += deltaTime;
    prevSubTime = subTime;
    subTime += deltaTime;
}

}  // namespace zarvik
