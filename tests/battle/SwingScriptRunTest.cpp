// The swinging swordsman played through the real input path: the whole
// program, headless, on the real swinging level, with an input script of
// pointer presses (the events go through the event system and the input
// manager to the unit, as a finger's would). A press on the sky lifts the
// hips 3 m within a second; a press on an enemy locks the line on him and
// flings the body over him. A probe added to the level records each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/GameProgram.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHumanSwing.h"
#include "tests/support/TempDir.h"

namespace zarvik::testing {
namespace {

namespace fs = std::filesystem;
using zk::Vector3;

struct Sample {
    int frame = 0;
    float time = 0;  // unscaled
    Vector3 hips{};
    bool swinging = false, locked = false;
    Vector3 enemyHips{}, enemyScreen{};  // the nearest enemy's
};
std::vector<Sample>& Samples() {
    static std::vector<Sample> samples;
    return samples;
}

class SwingProbe : public zk::Component {
    ZK_COMPONENT(SwingProbe, zk::Component)
public:
    void LateUpdate() override {
        ZarvikLevel* level = Registries::level;
        zk::Camera* cam = zk::Camera::main();
        if (!level || !cam || !level->player) return;
        auto* swing = dynamic_cast<ZarvikHumanSwing*>(level->player->unit.get());
        if (!swing || !swing->hipsBody) return;
        Sample s{zk::Time::frameCount(), zk::Time::unscaledTime(), swing->HipsPosition(),
                 swing->swinging(), swing->attackTargetJoint() != nullptr};
        float nearest = 1e9f;
        for (const auto& e : level->enemies) {
            if (!e || !e->unit || !e->unit->hipsBody) continue;
            const Vector3 at = e->unit->HipsPosition();
            const float d = (at - s.hips).magnitude();
            if (d >= nearest) continue;
            nearest = d;
            s.enemyHips = at;
            s.enemyScreen = cam->WorldToScreenPoint(at);
        }
        Samples().push_back(s);
    }
};
ZK_COMPONENT_IMPL(SwingProbe)

class SwingScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        zk::ComponentRegistry::Register<SwingProbe>();
        // The real level with the probe on its root, in a one-level table.
        std::ifstream in(std::string(ZK_SOURCE_DIR) + "/assets/Levels/Level_SwingHuman_1.json");
        auto level = nlohmann::ordered_json::parse(in);
        level["components"].push_back({{"type", "SwingProbe"}});
        fs::create_directories(temp.path() / "assets/Levels");
        fs::create_directories(temp.path() / "assets/LevelTables");
        std::ofstream(temp.path() / "assets/Levels/SwingProbe.json") << level.dump();
        std::ofstream(temp.path() / "assets/LevelTables/SwingProbe.json")
            << R"({"name": "SwingProbe", "components": [{"type": "LevelTable",
                   "levelNames": ["Levels/SwingProbe"]}]})";
    }
    // Plays `seconds` with the script (none when empty); the probe's samples.
    std::vector<Sample> Play(const std::string& script, float seconds) {
        Samples().clear();
        const fs::path dir = temp.path() / ("run" + std::to_string(runs++));
        fs::create_directories(dir);
        std::ofstream(dir / "taps.txt") << script;
        std::vector<std::string> args = {"zarvik",
                                         "--headless",
                                         "--physics-threads",
                                         "1",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--assets",
                                         (temp.path() / "assets").string(),
                                         "--level-table",
                                         "LevelTables/SwingProbe",
                                         "--input-script",
                                         (dir / "taps.txt").string(),
                                         "--seconds",
                                         std::to_string(seconds)};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(GameProgram::Run(static_cast<int>(argv.size()), argv.data()), 0);
        return Samples();
    }
    static const Sample* At(const std::vector<Sample>& samples, int frame) {
        for (const Sample& s : samples)
            if (s.frame == frame) return &s;
        return nullptr;
    }

    zk::test::TempDir temp{"zarvik_swing_script"};
    int runs = 0;
};

constexpr int kTapFrame = 90;  // 1.5 s in, the body at rest

TEST_F(SwingScriptRun, PressOnTheSkyLiftsTheHipsThreeMetresInASecond) {
    // Held for the whole second: the line pulls while the finger is down.
    const auto samples =
        Play(std::to_string(kTapFrame) + "f down 50% 72%\n+1s up\n", kTapFrame / 60.0f + 1.2f);
    const Sample* tap = At(samples, kTapFrame);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->swinging);
    EXPECT_FALSE(tap->locked);
    ASSERT_NE(At(samples, kTapFrame - 1), nullptr);
    EXPECT_FALSE(At(samples, kTapFrame - 1)->swinging);  // nothing before the press
    float highest = tap->hips.y;
    for (const Sample& s : samples)
        if (s.frame > kTapFrame && s.time <= tap->time + 1.0f)
            highest = std::max(highest, s.hips.y);
    EXPECT_GE(highest - tap->hips.y, 3.0f);
}

TEST_F(SwingScriptRun, PressOnAnEnemyFlingsTheBodyToHim) {
    // Where the nearest enemy stands on screen at the press's frame: the run
    // is deterministic, so a first run without input finds it.
    const auto look = Play("", kTapFrame / 60.0f + 0.1f);
    const Sample* seen = At(look, kTapFrame);
    ASSERT_NE(seen, nullptr);
    const Vector3 p = seen->enemyScreen;
    ASSERT_GT(p.z, 0);  // in front of the camera
    const auto samples = Play(std::to_string(kTapFrame) + "f down " + std::to_string(p.x) + " " +
                                  std::to_string(p.y) + "\n+1.5s up\n",
                              kTapFrame / 60.0f + 1.6f);
    const Sample* tap = At(samples, kTapFrame);
    ASSERT_NE(tap, nullptr);
    EXPECT_LT((tap->enemyScreen - p).magnitude(), 1.0f);  // the same frame as the first run
    EXPECT_TRUE(tap->locked);
    // Flung at him: the hips come over him (on the ground plane) and pass
    // close above his hips, the swords hanging through him.
    const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}.magnitude(); };
    const float before = flat(tap->hips - tap->enemyHips);
    float over = before, closest = before;
    for (const Sample& s : samples)
        if (s.frame > kTapFrame && s.time <= tap->time + 1.5f) {
            over = std::min(over, flat(s.hips - s.enemyHips));
            closest = std::min(closest, (s.hips - s.enemyHips).magnitude());
        }
    EXPECT_GT(before, 6.0f);
    EXPECT_LT(over, 1.0f);
    EXPECT_LT(closest, 2.5f);
}

}  // namespace
}  // namespace zarvik::testing
