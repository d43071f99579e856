#pragma once
// Logging. Messages carry their own "[Class.Method]" prefix. Editor-only
// messages are written only in development mode (--dev); errors and
// warnings are written in every build and counted, so tests and the
// autoplay run can assert a clean log.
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

    static void SetDevMode(bool dev);
    static bool devMode();
    /// Replaces the output (stderr by default); returns the previous sink.
    static Sink SetSink(Sink sink);
    static int errorCount();
    static int warningCount();
    static void ResetCounts();
};

}  // namespace zk
