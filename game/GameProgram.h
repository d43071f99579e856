#pragma once
// The zarvik program: parses the command line, prepares the engine, loads
// the boot scene and runs the frame loop until the game or a limit stops it.
namespace zarvik {

class GameProgram {
public:
    /// Exit codes: 0 success, 2 bad options, 3 unreadable assets, 4 no level
    /// of the level table could be loaded.
    static int Run(int argc, char** argv);
};

}  // namespace zarvik
