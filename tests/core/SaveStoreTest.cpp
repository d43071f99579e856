// The preferences file under hostile conditions: damaged text is kept aside
// before anything new is written, an unreadable file is never overwritten,
// planted links are not followed, and one data folder has one game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirLock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"

using namespace zk;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<fs::path> BadCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0) out.push_back(e.path());
    return out;
}

class SaveStore : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zk_savestore_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Paths::SetDataDir(dir_);
        Prefs::Reload();
        previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors_.emplace_back(m);
        });
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        Prefs::Reload();
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "prefs.json"; }
    fs::path dir_;
    std::vector<std::string> errors_;
    Log::Sink previous_;
};

}  // namespace

TEST_F(SaveStore, DamagedTextIsKeptAsideBeforeAnythingIsWritten) {
    struct Case {
        const char* text;
        int level;  // what survives of {"ints": {"level": ...}}
    } cases[] = {
        {R"({"strings": {}, "ints": {"level": 7)", 0},     // cut off
        {R"([1, 2])", 0},                                  // not an object
        {R"({"strings": "x", "ints": {"level": 7}})", 7},  // one part of the wrong shape
    };
    for (const Case& c : cases) {
        for (const auto& p : BadCopies(dir_)) fs::remove(p);
        std::ofstream(file()) << c.text;
        Prefs::Reload();
        errors_.clear();
        EXPECT_EQ(Prefs::GetInt("level", 0), c.level) << c.text;
        ASSERT_EQ(errors_.size(), 1u) << c.text;
        EXPECT_NE(errors_[0].find("is damaged"), std::string::npos) << errors_[0];
        auto copies = BadCopies(dir_);
        ASSERT_EQ(copies.size(), 1u) << c.text;
        EXPECT_EQ(Read(copies[0]), c.text) << "the copy holds the text exactly as it was";

        Prefs::SetInt("level", 8);
        EXPECT_TRUE(Prefs::Save());
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("level", 0), 8);
        EXPECT_EQ(Read(copies[0]), c.text) << "saving leaves the copy alone";
    }
}

TEST_F(SaveStore, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder where the file should be: it exists, and reading it fails
    // (also for root, unlike a mode-000 file).
    fs::create_directories(file());
    std::ofstream(file() / "inside") << "keep";
    EXPECT_EQ(Prefs::GetInt("level", 5), 5);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("cannot read"), std::string::npos) << errors_[0];
    Prefs::SetInt("level", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(errors_.size(), 2u) << "the refusal is logged once";
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(Read(file() / "inside"), "keep");
    EXPECT_TRUE(BadCopies(dir_).empty());

    if (geteuid() != 0) {
        fs::remove_all(file());
        std::ofstream(file()) << R"({"ints": {"level": 4}})";
        ::chmod(file().c_str(), 0);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("level", 0), 0);
        EXPECT_FALSE(Prefs::Save());
        ::chmod(file().c_str(), 0644);
        EXPECT_EQ(Read(file()), R"({"ints": {"level": 4}})");
    }
}

TEST_F(SaveStore, PlantedLinksAreNotFollowed) {
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "precious";
    Prefs::SetInt("level", 3);  // loads (and tidies) before the links are planted
    // The old fixed temporary name, and names a write of this process would
    // pick if they were predictable.
    fs::create_symlink(victim, dir_ / "prefs.json.tmp");
    for (int n = 0; n < 20; ++n)
        fs::create_symlink(victim, dir_ / (AtomicFile::TempPrefix(file()) +
                                           std::to_string(getpid()) + "-" + std::to_string(n)));
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Read(victim), "precious");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("level", 0), 3);

    // A link at the file itself is replaced, not written through.
    fs::remove(file());
    fs::create_symlink(victim, file());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file()));
}

TEST_F(SaveStore, StoredIntegersBeyondAnIntFallBack) {
    std::ofstream(file())
        << R"({"ints": {"big": 9999999999, "neg": -9999999999, "ok": 2147483647}})";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("big", -1), -1);
    EXPECT_EQ(Prefs::GetInt("neg", -1), -1);
    EXPECT_EQ(Prefs::GetInt("ok", -1), 2147483647);
}

TEST_F(SaveStore, OneGamePerDataFolder) {
    std::string error;
    auto first = DataDirLock::Acquire(dir_, error);
    ASSERT_TRUE(first) << error;
    auto second = DataDirLock::Acquire(dir_, error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("another zarvik is running with the data folder"), std::string::npos)
        << error;
    first.reset();
    EXPECT_TRUE(DataDirLock::Acquire(dir_, error)) << "the lock goes with its holder";
}
