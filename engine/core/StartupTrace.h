#pragma once
// Where start-up goes: named marks on a monotonic clock, in milliseconds
// since the program was loaded (static initialisation, before main). The
// program marks the end of each phase as it boots, and a windowed --report
// lists them, so a slow start can be read off one run without a profiler.
// Marks after Close (the first frame on screen) are dropped: the trace is of
// the start only, and a mark never allocates.
#include <vector>

namespace zk {

class StartupTrace {
public:
    struct Mark {
        const char* phase = nullptr;  // a string literal: "window", "audio"...
        double ms = 0;                // since the program was loaded
    };

    /// Notes that `phase` ended now. Any thread.
    static void Note(const char* phase);
    /// Milliseconds since the program was loaded.
    static double NowMs();
    /// Stops taking marks (once the first frame is on screen).
    static void Close();
    /// The marks so far, in the order they were taken.
    static std::vector<Mark> Marks();
};

}  // namespace zk
