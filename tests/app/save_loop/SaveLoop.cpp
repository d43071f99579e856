// Saves the user record in an endless loop, for the crash-safety test that
// kills this process at random moments. Every version written is internally
// consistent: `abTest2List` holds `level % 40` entries, each naming the
// level, so a reader can tell a whole record from a torn one.
//   zarvik_save_loop DATA_DIR
// Prints "ready" once the first record is on disk.
#include <cstdio>
#include <string>

#include "engine/core/Paths.h"
#include "game/app/UserData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarvik_save_loop DATA_DIR\n");
        return 2;
    }
    zk::Paths::SetDataDir(argv[1]);
    auto user = zarvik::UserData::Load();
    for (int level = 1;; ++level) {
        user->level = level;
        user->abTest2List.assign(static_cast<std::size_t>(level % 40),
                                 "level " + std::to_string(level));
        user->Save();
        if (level == 1) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
