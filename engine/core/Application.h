#pragma once
// What game code may ask of the running program: to stop, with an exit code,
// and whether it runs without a window. The platform loop polls it.
namespace zk {

class Application {
public:
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    static bool headless();
    static void SetHeadless(bool headless);
    /// Clears a previous request (tests run several programs in one process).
    static void Reset();
};

}  // namespace zk
