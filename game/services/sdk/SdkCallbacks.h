#pragma once
// The frame-thread mailbox of the local SDKs. An SDK posts what it will report
// (a load finished, an ad closed) with a delay in real seconds or frames; the
// services pump the mailbox from their per-frame step. A callback never runs in
// the frame it was posted, so no callback ever runs inside the call that
// caused it, whatever the delay. Time is the active world's unscaled time, so
// a headless run with a fixed frame time replays exactly.
#include <cstdint>
#include <functional>
#include <vector>

namespace zarvik {

class SdkCallbacks {
public:
    using Callback = std::function<void()>;

    /// Runs `callback` on the first pump at least `seconds` of real time later
    /// (and never in this frame). Returns an id for Cancel.
    static uint64_t Post(Callback callback, double seconds = 0);
    /// Runs `callback` on the first pump `frames` frames later (at least 1).
    static uint64_t PostFrames(Callback callback, int frames);
    static void Cancel(uint64_t id);
    /// Delivers what is due, oldest first. Cheap and safe to call several times
    /// per frame: each pump only takes callbacks posted in earlier frames.
    static void Pump();
    static size_t pendingCount();
    /// Drops everything pending (a new world in tests).
    static void Clear();
    /// Unscaled seconds of the active world, in double precision (0 without one).
    static double Now();
};

}  // namespace zarvik
