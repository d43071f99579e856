#pragma once
// The walk every interpolating track shares: its values play as consecutive
// segments (a delay showing the start value, then an eased run to the
// value). Finished segments leave their end value, the current one its eased
// value, and after the last the target rests on the last value.
#include <cstddef>

#include "game/effects/EaseType.h"
#include "game/effects/Tween.h"

namespace zarvik {

/// `at(i)` gives value i's (delay, duration, easeType, end value) through
/// `delay(i)`, `duration(i)`, `ease(i)`, `end(i)`; `apply(from, to, eased)`
/// writes the target. True while `time` is within the sum of all slots.
template <class T, class Delay, class Duration, class Ease, class End, class Apply>
bool WalkSegments(float time, size_t count, const T& base, Delay delay, Duration duration,
                  Ease ease, End end, Apply apply) {
    float start = 0, length = 0;
    for (size_t i = 0; i < count; ++i) length += delay(i) + duration(i);
    T from = base;
    for (size_t i = 0; i < count; ++i) {
        const float slot = delay(i) + duration(i);
        if (time < start + slot) {
            const float d = duration(i);
            float ratio = d > 0 ? (time - start - delay(i)) / d : 1.0f;
            apply(from, end(i), Tween::Ease(ratio, ease(i)));
            return time <= length;
        }
        apply(from, end(i), 1.0f);
        from = end(i);
        start += slot;
    }
    return time <= length;
}

}  // namespace zarvik
