// Writes the frames the docs' HUD and cut screenshots are picked from, from
// the real game at 540 x 960 (resolution ratio 1):
//   hint/    the first level from a new install, nobody touching the screen
//   play/    the first level played by the bot: cuts, blood, the clear panel
//   fail/    the first level where the enemy's blade takes the player's head
//            once an interstitial is due, so the fail panel shows
// Runs only when ZARVIK_SHOWCASE_SHOTS names a folder; the frames are picked
// from there by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSerializer.h"
#include "game/GameProgram.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/battle/LevelScript.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// After `seconds` of the level: the wall clock jumps an hour (as if the
// player had been at it long enough for an interstitial to be due) and the
// first enemy's blade cuts the player's head.
class ShowcaseDeath : public LevelScript {
    ZK_COMPONENT(ShowcaseDeath, LevelScript)
public:
    float seconds = 2.5f;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("seconds", seconds);
    }
    void ManualLateUpdate() override {
        ZarvikLevel* level = Registries::level;
        if (done_ || !level || !level->player) return;
        time_ += 1.0f / 60.0f;
        if (time_ < seconds) return;
        done_ = true;
        UserData::SetClock([] { return std::chrono::system_clock::now() + std::chrono::hours(1); });
        auto* human = dynamic_cast<ZarvikHuman*>(level->player->unit.get());
        if (!human || !human->head) return;
        ZarvikAttackData hit;
        hit.fromUnit = level->enemies.empty() ? nullptr : level->enemies[0]->unit.get();
        hit.toUnit = human;
        hit.toJoint = human->head.get();
        hit.toPoint = human->head->transform().position();
        human->Damage(hit);
    }

private:
    float time_ = 0;
    bool done_ = false;
};
ZK_COMPONENT_IMPL(ShowcaseDeath)

void WriteRecord(const fs::path& data, int level) {
    fs::create_directories(data);
    zk::Json record = {{"level", level},
                       {"ui", level >= 1},
                       {"interstitial", level >= 1},
                       {"created", false},
                       {"resolutionRatio", 1.0}};
    zk::Json prefs = {{"strings", {{"user_data", record.dump()}}}, {"ints", zk::Json::object()}};
    std::ofstream(data / "prefs.json") << prefs.dump(1);
}

void RunGame(const fs::path& dir, std::vector<std::string> extra) {
    fs::create_directories(dir / "frames");
    std::vector<std::string> args = {"zarvik",
                                     "--headless",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--screenshot-every",
                                     "3",
                                     (dir / "frames").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(GameProgram::Run(static_cast<int>(argv.size()), argv.data()), 0);
    EXPECT_FALSE(fs::is_empty(dir / "frames"));
}

TEST(ShowcaseShots, HintPlayAndFail) {
    const char* out = std::getenv("ZARVIK_SHOWCASE_SHOTS");
    if (!out || !*out) GTEST_SKIP() << "set ZARVIK_SHOWCASE_SHOTS to a folder to write the frames";
    const fs::path root = out;
    zk::ComponentRegistry::Register<ShowcaseDeath>();

    WriteRecord(root / "hint" / "data", 0);
    RunGame(root / "hint", {"--seconds", "3"});

    WriteRecord(root / "play" / "data", 0);
    RunGame(root / "play", {"--autoplay", "--seconds", "14"});

    // The first level again, at index 1 (the HUD's buttons and level number
    // show), with the scripted death.
    const fs::path assets = root / "fail" / "assets";
    fs::create_directories(assets / "Levels");
    fs::create_directories(assets / "LevelTables");
    std::ifstream level(std::string(ZK_SOURCE_DIR) + "/assets/Levels/Level_1.json");
    zk::Json node = zk::Json::parse(level);
    node["name"] = "Showcase_Fail";
    node["components"].push_back({{"type", "ShowcaseDeath"}, {"seconds", 2.5}});
    std::ofstream(assets / "Levels" / "Showcase_Fail.json") << node.dump(1);
    zk::Json table = {
        {"name", "ShowcaseFail"},
        {"components", {{{"type", "LevelTable"}, {"levelNames", {"Levels/Showcase_Fail"}}}}}};
    std::ofstream(assets / "LevelTables" / "ShowcaseFail.json") << table.dump(1);
    WriteRecord(root / "fail" / "data", 1);
    RunGame(root / "fail", {"--assets", assets.string(), "--level-table",
                            "LevelTables/ShowcaseFail", "--seconds", "6"});
    UserData::SetClock({});
}

}  // namespace
}  // namespace zarvik
