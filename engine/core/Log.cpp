/*
 * Puts each message through one sink, which can be replaced, and keeps separate counts of errors,
 * warnings and refusals. A call first raises its counter, then Write takes the lock and hands
 * level and text to the sink. The counters and the development flag are atomics outside that lock,
 * so reading them never waits for output.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace zk {

namespace {
// Start-up loads assets on a second thread while the main thread makes the
// window, and either may log: lines are written whole and counted exactly.
std::atomic<bool> g_dev{false};
std::atomic<int> g_errors{0};
std::atomic<int> g_warnings{0};
std::atomic<int> g_refusals{0};

// Recursive, so a sink that logs a message itself does not deadlock on its own thread. As a
// function-local static it also works for code that logs during static initialisation.
std::recursive_mutex& SinkLock() {
    static std::recursive_mutex lock;
    return lock;
}

void DefaultSink(LogLevel level, std::string_view message) {
    const char* tag = level == LogLevel::Error     ? "error: "
                      : level == LogLevel::Warning ? "warning: "
                                                   : "";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

void Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::recursive_mutex> hold(SinkLock());
    // Calling an empty std::function throws, so an empty sink just drops the text; the counts
    // still rise.
    if (CurrentSink()) CurrentSink()(level, message);
}
}  // namespace

void Log::Editor(std::string_view message) {
    if (g_dev) Write(LogLevel::Editor, message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warn(std::string_view message) {
    ++g_warnings;
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    ++g_errors;
    Write(LogLevel::Error, message);
}
void Log::Refusal(std::string_view message) {
    ++g_refusals;
    Write(LogLevel::Error, message);
}
void Log::SetDevMode(bool dev) {
    g_dev = dev;
}
bool Log::devMode() {
    return g_dev;
}
Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(SinkLock());
    // The moved-from sink is in an unspecified state, so the new one is put in before the lock is
    // let go.
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}
int Log::errorCount() {
    return g_errors;
}
int Log::warningCount() {
    return g_warnings;
}
int Log::refusalCount() {
    return g_refusals;
}
void Log::ResetCounts() {
    g_errors = 0;
    g_warnings = 0;
    g_refusals = 0;
}

}  // namespace zk
