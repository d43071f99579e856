// Writes the HUD's screenshots from a scripted play of the showcase level:
// level index 0 (drag, clear panel), then index 1 (drag, the settings window
// opening and open, the clear panel). Runs only when ZARVIK_HUD_SHOTS names
// a folder; the frames are picked from there by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FixtureUnits.h"
#include "game/GameProgram.h"

namespace zarvik::testing {
namespace {

namespace fs = std::filesystem;

TEST(HudScreenshots, ScriptedPlay) {
    const char* out = std::getenv("ZARVIK_HUD_SHOTS");
    if (!out || !*out) GTEST_SKIP() << "set ZARVIK_HUD_SHOTS to a folder to write the frames";
    fs::path dir = out;
    fs::create_directories(dir / "frames");
    // Settings button: top right (110, 130) canvas units in from the corner of
    // a 1080 x 1920 layout; then the vibration switch, the credits, and the
    // close button at the panel's top-right corner.
    std::ofstream(dir / "play.txt") << "# level index 0\n"
                                       "30f down 50% 35%\n"
                                       "+1f drag 80% 35% 0.3s\n"
                                       "+1.4s up\n"
                                       "# level index 1\n"
                                       "7s down 89.8% 93.2%\n"
                                       "+1f up\n"
                                       "7.4s down 50% 47.6%\n"
                                       "+1f up\n"
                                       "7.7s down 50% 41.7%\n"
                                       "+1f up\n"
                                       "8s down 72.4% 60%\n"
                                       "+1f up\n"
                                       "8.5s down 50% 35%\n"
                                       "+1f drag 80% 35% 0.3s\n"
                                       "+1.4s up\n";
    RegisterFixtureTypes();
    std::string src = ZK_SOURCE_DIR;
    std::vector<std::string> args = {"zarvik",
                                     "--headless",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--assets",
                                     src + "/tests/fixtures/assets",
                                     "--level-table",
                                     "LevelTables/BattleShowcase",
                                     "--input-script",
                                     (dir / "play.txt").string(),
                                     "--seconds",
                                     "14",
                                     "--screenshot-every",
                                     "2",
                                     (dir / "frames").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(GameProgram::Run(static_cast<int>(argv.size()), argv.data()), 0);
    EXPECT_FALSE(fs::is_empty(dir / "frames"));
}

}  // namespace
}  // namespace zarvik::testing
