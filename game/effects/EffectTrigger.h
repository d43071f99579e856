#pragma once
// The timing every trigger track shares: one event per value, fired in the
// step whose clock passes the value's moment (previous < moment <= now, so a
// moment at or before the first step still fires), several per step in order.
// Tracks differ only in how moments and the length add up.
#include <limits>
#include <vector>

namespace zarvik {

enum class TriggerTiming {
    Chained,              // moment i = delays 0..i; length = all delays
    ChainedWithDuration,  // moment i = (delay + duration) before i, + delay i; length = all of both
    FromStart,            // moment i = delay i; length = all delays
    FromStartWithLength,  // moment i = delay i; length = all (delay + duration)
};

struct TriggerClock {
    float prevTime = -std::numeric_limits<float>::max();

    void Reset() { prevTime = -std::numeric_limits<float>::max(); }

    /// Fires `fire(i)` for every value due by `time`; true while `time` is
    /// within the track's length. delays and durations are per value.
    template <class Delay, class Duration, class Fire>
    bool Step(float time, int count, TriggerTiming timing, Delay delay, Duration duration,
              Fire fire) {
        float chained = 0, length = 0;
        for (int i = 0; i < count; ++i) {
            float d = delay(i), du = duration(i);
            float moment = 0;
            switch (timing) {
                case TriggerTiming::Chained:
                    moment = chained += d;
                    length += d;
                    break;
                case TriggerTiming::ChainedWithDuration:
                    moment = chained + d;
                    chained += d + du;
                    length += d + du;
                    break;
                case TriggerTiming::FromStart:
                    moment = d;
                    length += d;
                    break;
                case TriggerTiming::FromStartWithLength:
                    moment = d;
                    length += d + du;
                    break;
            }
            if (prevTime < moment && moment <= time) fire(i);
        }
        prevTime = time;
        return time <= length;
    }
};

}  // namespace zarvik
