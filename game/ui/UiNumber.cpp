/*
 * Writes a number into a formatted text, at once or by counting. Set picks the way, Update steps
 * the stored CoCount routine, and both ways end in Show, which keeps value equal to the number
 * displayed.
 */
#include "game/ui/UiNumber.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "game/effects/Tween.h"

namespace zarvik {

std::string UiNumber::Format(const std::string& format, std::int32_t number) {
    const std::string n = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += n;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

void UiNumber::Show(std::int32_t number) {
    value = number;
    if (text) text->SetText(Format(format, number));
}

void UiNumber::Set(std::int32_t to, bool tween) {
    // A running count stops here, and a new one starts from the number it had reached.
    coUpdate_.reset();
    if (!tween) {
        Show(to);
        return;
    }
    coUpdate_.emplace(CoCount(to), false);
}

Routine UiNumber::CoCount(std::int32_t target) {
    co_yield Tween::CoRun(
        duration,
        [this, target](float t) {
            // From the value shown so far; computed in double so that the
            // whole int32 range neither overflows nor loses the last digit.
            const double shown = value;
            // Each step covers a share of what is left: from 0 to 100, shares of 0.5 then 0.6 show
            // 50, then 80. The last step takes the target itself.
            const double next =
                t >= 1 ? target
                       : std::trunc(shown + static_cast<double>(Tween::Lerp(t)) * (target - shown));
            Show(static_cast<std::int32_t>(next));
        },
        false);
}

void UiNumber::Update() {
    if (coUpdate_ && !coUpdate_->MoveNext()) coUpdate_.reset();
}

ZK_COMPONENT_IMPL(UiNumber)

}  // namespace zarvik
