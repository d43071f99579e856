// A person with a mouse: level 1 played windowed under Xvfb with real pointer
// events (xdotool), through the real program. Skipped where Xvfb or xdotool
// is missing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(MousePlay, LevelOneCanBeClearedWithTheMouseUnderXvfb) {
    if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xdotool missing";
    const zk::test::TempDir temp("zarvik_mouse_play");
    ASSERT_FALSE(temp.path().empty());
    const fs::path& dir = temp.path();
    const std::string cmd = std::string("unset SDL_VIDEODRIVER; ") + ZK_SOURCE_DIR +
                            "/tests/bot/mouse_level1.sh " + ZK_BINARY_DIR + "/game/zarvik " +
                            dir.string();
    const int status = std::system(cmd.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this display gives no GL 3.3 core window";
    ASSERT_EQ(status, 0);
    std::ifstream in(dir / "report.json");
    ASSERT_TRUE(in) << "no run report";
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    ASSERT_FALSE(report["levels"].empty());
    EXPECT_EQ(report["levels"][0]["name"], "Levels/Level_1");
    EXPECT_EQ(report["levels"][0]["result"], "cleared");
}

}  // namespace
