/*
 * Checks asset lookup by name, nested prefabs and the preference store against real files in
 * temporary folders. The asset root and the data folder are static state, so each test points the
 * one it uses at a fresh folder before loading, and deletes that folder at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"

using namespace zk;
namespace fs = std::filesystem;

namespace {
// The process id keeps test programs that run side by side apart, and remove_all clears what an
// earlier run may have left under the same name.
fs::path TempDir(const char* name) {
    fs::path d = fs::temp_directory_path() /
                 ("zk_test_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
}  // namespace

TEST(Assets, RefusesNamesThatLeaveTheRoot) {
    fs::path root = TempDir("assets");
    fs::create_directories(root / "Levels");
    std::ofstream(root / "Levels" / "One.json") << R"({"name": "One"})";
    // Lies beside the root, so "../secret" would reach a real prefab: the null result below comes
    // from the name check, not from a missing file.
    std::ofstream(root.parent_path() / "secret.json") << R"({"name": "Secret"})";
    Assets::SetRoot(root);
    RegisterCoreModule();

    // In "Levels/../../secret" the first ".." undoes the step down and the second leaves the root.
    // "a/./b" passes although no such file exists, so existence plays no part here.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"Levels/One", true},   {"../secret", false},   {"Levels/../../secret", false},
                 {"/etc/passwd", false}, {"Levels\\One", false}, {"", false},
                 {"a/./b", true},        {"..", false}};
    for (const Case& c : cases) EXPECT_EQ(Assets::IsSafeName(c.name), c.safe) << c.name;

    // The counter runs on across tests, so only its growth is compared. It must grow even while
    // the sink is null.
    int errors = Log::errorCount();
    auto prev = Log::SetSink(nullptr);
    EXPECT_EQ(Assets::Load<Prefab>("../secret"), nullptr);
    Log::SetSink(prev);
    EXPECT_EQ(Log::errorCount(), errors + 1) << "an unsafe name is an error, not a silent miss";
    EXPECT_EQ(Assets::Load<Prefab>("Levels/Missing"), nullptr);
    EXPECT_EQ(Log::errorCount(), errors + 1) << "a missing asset is silent";

    auto one = Assets::Load<Prefab>("Levels/One");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->root->name(), "One");
    EXPECT_EQ(Assets::Load<Prefab>("Levels/One"), one) << "cached";
    // The local pointer still holds the prefab, so nothing can go until it is reset.
    EXPECT_EQ(Assets::UnloadUnused(), 0u);
    one.reset();
    EXPECT_EQ(Assets::UnloadUnused(), 1u);
    fs::remove_all(root);
}

TEST(Assets, NestedPrefabOverrides) {
    fs::path root = TempDir("nested");
    std::ofstream(root / "Unit.json") << R"({"name": "Unit", "children": [{"name": "Hips"}]})";
    std::ofstream(root / "Level.json")
        << R"({"name": "Level", "children": [{"prefab": "Unit", "name": "Enemy", "position": [3,0,0]}]})";
    Assets::SetRoot(root);
    RegisterCoreModule();
    auto level = Assets::Load<Prefab>("Level");
    ASSERT_TRUE(level);
    // Found as "Enemy", so the name given beside "prefab" replaced "Unit"; Hips can only come from
    // Unit.json.
    Transform* enemy = level->root->transform().Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->Find("Hips"), nullptr);
    EXPECT_NEAR(enemy->localPosition().x, 3, 1e-6);
    World world;
    GameObject* live = world.Instantiate(*level->root);
    EXPECT_TRUE(live->transform().Find("Enemy/Hips")->gameObject().activeInHierarchy());
    fs::remove_all(root);
}

TEST(Prefs, PersistsAcrossReloadAndKeepsKindsApart) {
    fs::path dir = TempDir("prefs");
    Paths::SetDataDir(dir);
    Prefs::Reload();
    Prefs::DeleteAll();
    Prefs::SetString("user_data", R"({"level":3})");
    Prefs::SetInt("play_time", 42);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("user_data"), R"({"level":3})");
    EXPECT_EQ(Prefs::GetInt("play_time"), 42);
    EXPECT_EQ(Prefs::GetInt("user_data", -1), -1) << "a string key is not an int";
    EXPECT_EQ(Prefs::GetString("missing", "x"), "x");
    // The key held 42. Storing a string under it takes the number away, so the int read falls back
    // to -1.
    Prefs::SetString("play_time", "now a string");
    EXPECT_EQ(Prefs::GetInt("play_time", -1), -1);

    // A damaged file is reported and replaced by an empty store, never a crash.
    std::ofstream(dir / "prefs.json") << "{ not json";
    auto prev = Log::SetSink(nullptr);
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("user_data"));
    Log::SetSink(prev);
    fs::remove_all(dir);
}
