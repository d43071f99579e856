/*
 * Keeps a fixed table of up to 32 phase marks behind one mutex, filled until it is full or closed
 * and copied out on request.
 */
#include "engine/core/StartupTrace.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>

namespace zk {
namespace {

const auto kLoaded = std::chrono::steady_clock::now();

struct Trace {
    std::mutex lock;  // start-up's loader thread marks its phases too
    std::array<StartupTrace::Mark, 32> marks{};
    std::size_t count = 0;
    bool closed = false;
};

Trace& TheTrace() {
    static Trace trace;
    return trace;
}

}  // namespace

double StartupTrace::NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded)
        .count();
}

void StartupTrace::Note(const char* phase) {
    // Read before the lock is taken, so a wait for another thread is not counted into the phase.
    const double now = NowMs();
    Trace& t = TheTrace();
    std::lock_guard<std::mutex> hold(t.lock);
    // A full table drops further marks silently, and count stays at 32 or below, so the range
    // copied in Marks is valid.
    if (t.closed || t.count == t.marks.size()) return;
    t.marks[t.count++] = Mark{phase, now};
}

void StartupTrace::Close() {
    Trace& t = TheTrace();
    std::lock_guard<std::mutex> hold(t.lock);
    t.closed = true;
}

std::vector<StartupTrace::Mark> StartupTrace::Marks() {
    Trace& t = TheTrace();
    std::lock_guard<std::mutex> hold(t.lock);
    return {t.marks.begin(), t.marks.begin() + std::ptrdiff_t(t.count)};
}

}  // namespace zk
