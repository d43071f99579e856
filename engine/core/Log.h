#pragma once
// Logging: the one path for every module's messages (nothing writes to
// stderr past it). Messages carry their own "[Class.Method]" prefix.
// Editor-only messages are written only in development mode (--dev); errors
// and warnings are written in every build and counted, so tests and the
// autoplay run can assert a clean log. A refusal is an error line the game
// writes by design in normal play (a service declining a request it cannot
// serve yet): written as an error, counted apart so that real errors stand
// out.
#include <functional>
#include <string>
#include <string_view>

namespace zk {

enum class LogLevel { Editor, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Editor(std::string_view message);
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
    static void Refusal(std::string_view message);

    static void SetDevMode(bool dev);
    static bool devMode();
    /// Replaces the output (stderr by default); returns the previous sink.
    static Sink SetSink(Sink sink);
    static int errorCount();
    static int warningCount();
    static int refusalCount();
    static void ResetCounts();
};

}  // namespace zk
