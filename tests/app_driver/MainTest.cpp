// The app driver in process: a boot scene with Main, the services and a level
// table over the fixture levels, stepped frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/app/LevelTable.h"
#include "game/app/Main.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/battle/ZarvikLevel.h"
#include "game/services/FirebaseManager.h"
#include "game/services/ReviewManager.h"
#include "game/services/sdk/ServiceConfig.h"

using namespace zarvik;
namespace fs = std::filesystem;

namespace {

// Fixture that runs the driver against process-wide state: data directory, prefs, asset roots, run
// report and Registries. A test may call StoreUser first, then Boot, then Frames. StoreUser has to
// precede Boot, because the user record is read and the first level loaded while the boot scene is
// set up.
class MainTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        // Tests within one process share the path, so leftovers are wiped before use.
        dir_ = fs::temp_directory_path() / ("zarvik_main_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        zk::Paths::SetDataDir(dir_);
        // Reloaded after the directory switch, so values held from an earlier test don't leak into
        // this one.
        zk::Prefs::Reload();
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        zk::Assets::ClearSearchRoots();
        // Level names such as "Levels/ClearQuick" resolve through this fixture folder, which is
        // added after the old search roots are cleared.
        zk::Assets::AddSearchRoot(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/assets");
        RegisterGameTypes();
        RunReport::Get().Clear();
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the data directory still
        // exists. main_ dangles from here on.
        world_.reset();
        fs::remove_all(dir_);
    }

    /// Stores a user record as a previous run would have left it.
    void StoreUser(int level, bool created = false) {
        UserData u;
        u.level = level;
        u.created = created;
        u.Save();
        // Drops what Save left in memory, so Boot sees the record as a fresh process would.
        zk::Prefs::Reload();
    }

    // Builds a three-object scene in which Main refers to its services and level table by object
    // name, then hands the roots to a new world. No frame is ticked here.
    void Boot(std::vector<std::string> names) {
        zk::Json table = names;
        zk::Json doc = zk::Json::parse(R"({"objects": [
          {"name": "Main", "components": [{"type": "Main", "firebaseManager": "Services",
            "bytebrewManager": "Services", "maxSdkManager": "Services", "review": "Services",
            "odeeoManager": "Services", "levelTable": "LevelTable"}]},
          {"name": "Services", "components": [{"type": "FirebaseManager"},
            {"type": "ByteBrewManager"}, {"type": "MaxSdkManager"}, {"type": "OdeeoManager"},
            {"type": "ReviewManager"}]},
          {"name": "LevelTable", "components": [{"type": "LevelTable"}]}]})");
        // Addresses LevelTable by position: third object, first component. Reordering the objects
        // above would put the names into another component.
        doc["objects"][2]["components"][0]["levelNames"] = table;
        world_ = std::make_unique<zk::World>();
        for (auto& root : zk::SceneSerializer::BuildScene(doc, "boot"))
            world_->Adopt(std::move(root));
        // Borrowed pointer; world_ owns the component.
        main_ = world_->Find("Main")->GetComponent<Main>();
    }

    // Gives the name of the loaded level's object, which for the fixture levels is the last part
    // of the path: "Levels/Named_C" gives "Named_C".
    std::string LevelName() const {
        return Registries::level ? Registries::level->gameObject().name() : std::string("<none>");
    }
    // Fixed steps of 1/60 s, so 30 frames are half a simulated second however fast the test runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Tick(1.0 / 60.0);
    }

    fs::path dir_;
    std::unique_ptr<zk::World> world_;
    Main* main_ = nullptr;
};

}  // namespace

TEST_F(MainTest, CleanInstallLoadsLevelZeroDuringStartUp) {
    Boot({"Levels/ClearQuick"});
    ASSERT_NE(Registries::level, nullptr) << "the first level is loaded in the boot call";
    EXPECT_EQ(Registries::user->level, 0);
    EXPECT_FALSE(Registries::user->ui);
    EXPECT_FALSE(Registries::user->banner);
    EXPECT_FALSE(Registries::user->interstitial);
    EXPECT_FALSE(Registries::user->created) << "creation is reported once and lowered";
    EXPECT_TRUE(Registries::level->gameObject().activeSelf());
}

TEST_F(MainTest, IndexPicksTheNameModuloTheTable) {
    StoreUser(12);
    Boot(
        {"Levels/Named_A", "Levels/Named_B", "Levels/Named_C", "Levels/Named_D", "Levels/Named_E"});
    // 12 % 5 = 2, the third name. The stored index itself stays 12 and isn't wrapped.
    EXPECT_EQ(LevelName(), "Named_C");
    EXPECT_EQ(Registries::user->level, 12);
}

TEST_F(MainTest, ClearAdvancesAndTheNextLevelLoadsOneFrameLater) {
    Boot({"Levels/ClearQuick", "Levels/Named_A"});
    zk::GameObject* first = &Registries::level->gameObject();
    int frame = 0;
    // The cap of 100 frames turns a level that never clears into a failure instead of a hang.
    while (Registries::level && !Registries::level->cleared && frame < 100) {
        Frames(1);
        ++frame;
    }
    ASSERT_TRUE(Registries::level->cleared);
    // The level raised its flag in LateUpdate; the driver records it next frame
    // and passes through review, network and interstitial in that same frame.
    Frames(1);
    EXPECT_EQ(Registries::user->level, 1);
    EXPECT_EQ(main_->state(), Main::State_StartLevel);
    EXPECT_EQ(LevelName(), "ClearQuick") << "the old level stays until the next start";
    Frames(1);
    EXPECT_EQ(LevelName(), "Named_A");
    EXPECT_NE(&Registries::level->gameObject(), first);
    EXPECT_TRUE(Registries::user->interstitial) << "index 1 switches the ads on";
    // The report gains an entry when a level starts, so the running second level is counted beside
    // the cleared first one.
    ASSERT_EQ(RunReport::Get().levels().size(), 2u);
    EXPECT_EQ(RunReport::Get().levels()[0].result, "cleared");
}

TEST_F(MainTest, FailedLevelReplaysTheSameIndex) {
    StoreUser(3);
    // With a single name in the table the same level loads for every index, so the replay is
    // checked through the index in the report.
    Boot({"Levels/FailQuick"});
    Frames(30);
    EXPECT_EQ(Registries::user->level, 3);
    const auto& levels = RunReport::Get().levels();
    // Half a second has to hold at least three attempts, so the driver restarts by itself after
    // each failure.
    ASSERT_GE(levels.size(), 3u);
    for (const auto& l : levels) EXPECT_EQ(l.index, 3);
    EXPECT_EQ(levels[0].result, "failed");
}

TEST_F(MainTest, ReviewIsAskedOnceAfterAnHourOfPlay) {
    Boot({"Levels/ClearQuick"});
    auto* firebase = world_->Find("Services")->GetComponent<FirebaseManager>();
    auto* review = world_->Find("Services")->GetComponent<ReviewManager>();
    auto levelsStarted = [] { return RunReport::Get().levels().size(); };
    firebase->playTime = 3599;
    // A second started level means the first one has ended and the driver has gone past the review
    // step without asking.
    for (int i = 0; i < 600 && levelsStarted() < 2; ++i) Frames(1);
    ASSERT_EQ(levelsStarted(), 2u);
    EXPECT_FALSE(Registries::user->reviewed) << "not before an hour of counted play";

    firebase->playTime = 3600;
    for (int i = 0; i < 600 && !Registries::user->reviewed; ++i) Frames(1);
    ASSERT_TRUE(Registries::user->reviewed);
    // Reloading first makes the check below read the stored record, not the copy in memory.
    zk::Prefs::Reload();
    EXPECT_NE(zk::Prefs::GetString("user_data").find("\"reviewed\":true"), std::string::npos)
        << "saved at once";
    // The driver waits while the review flow is open, and moves on once it ends.
    Frames(5);
    ASSERT_TRUE(review->opened) << "the review flow opens once the hour is reached";
    EXPECT_EQ(main_->state(), Main::State_OpenReview);
    // Lowering the flag stands in for the player closing the review flow, which lets the driver
    // leave State_OpenReview.
    review->opened = false;
    size_t before = levelsStarted();
    for (int i = 0; i < 600 && levelsStarted() == before; ++i) Frames(1);
    EXPECT_EQ(levelsStarted(), before + 1);
    // Never asked again.
    for (int i = 0; i < 600 && levelsStarted() < before + 3; ++i) Frames(1);
    // Two more levels have ended by now with the hour long reached, so it is the reviewed flag
    // that keeps the flow closed.
    EXPECT_FALSE(review->opened);
}
