// The program's command line and exit codes: values out of range, empty
// folders and unwritable reports are errors with one line and a code, and a
// second game on one data folder is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DataDirLock.h"
#include "game/GameProgram.h"
#include "game/app/LaunchOptions.h"

namespace zarvik::testing {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, ValuesOutOfRangeAreRefusedWithOneLine) {
    // The rows cover different ways to be wrong: not finite (1e309 overflows a double), finite but
    // out of range (1e-300 is positive and still refused), text around the number (" 5", "5s"), an
    // exponent where a whole number is due, an empty path, a missing value and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "inf"},
        {"--seconds", "1e309"},
        {"--seconds", "nan"},
        {"--seconds", "-1"},
        {"--seconds", " 5"},
        {"--seconds", "5s"},
        {"--frame-dt", "1e-300"},
        {"--frame-dt", "inf"},
        {"--frame-dt", "0"},
        {"--frame-dt", "2"},
        {"--frames", "-1"},
        {"--frames", "1e3"},
        {"--seed", "-1"},
        {"--data-dir", ""},
        {"--report", ""},
        {"--screenshot-every", "0", "shots"},
        {"--screenshot-every", "5", ""},
        {"--seconds"},
        {"--bogus"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(LaunchOptions::Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The message has to name the option at fault, which is the first element of the row.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
    std::string error;
    auto ok =
        LaunchOptions::Parse({"--seconds", "1800", "--frame-dt", "0.02", "--frames", "10"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->seconds, 1800);
    // Exact comparison works here because the text 0.02 and the literal are expected to yield the
    // same double.
    EXPECT_EQ(ok->frameDt, 0.02);
}

// Runs the whole program inside the test process, in a folder named after the process and the
// test, so that parallel runs do not disturb each other.
class ProgramExit : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zarvik_cli_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // Just the data folder is created. The report test relies on there being no folder
        // "missing" beside it.
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The defaults give a headless game on the fixture assets that ends by itself after three
    // frames. The extra arguments come after them. Returns the exit code and leaves the error
    // output of this run in stderr_, replacing that of the run before.
    int Run(std::vector<std::string> extra) {
        std::string src = ZK_SOURCE_DIR;
        std::vector<std::string> args = {"zarvik",        "--headless",
                                         "--data-dir",    (dir_ / "data").string(),
                                         "--assets",      src + "/tests/fixtures/assets",
                                         "--level-table", "LevelTables/Fixture",
                                         "--frames",      "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of args, so args must be complete before the loop
        // and must stay alive until the program returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        int code = GameProgram::Run(static_cast<int>(argv.size()), argv.data());
        stderr_ = ::testing::internal::GetCapturedStderr();
        return code;
    }
    fs::path dir_;
    std::string stderr_;
};

TEST_F(ProgramExit, AUsageErrorIsOneLineAndCodeTwo) {
    EXPECT_EQ(Run({"--seconds", "inf"}), 2);
    // Exactly one line break: the message and its hint at --help share one line.
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_NE(stderr_.find("--help"), std::string::npos) << stderr_;
}

// The exit code tells the cases apart: 2 for a path whose folder does not exist, treated like a
// usage error, and 1 for a report that fails at the writing. The good path at the end shows that
// the option itself works.
TEST_F(ProgramExit, AReportThatCannotBeWrittenIsAnError) {
    EXPECT_EQ(Run({"--report", (dir_ / "missing" / "r.json").string()}), 2) << stderr_;
    EXPECT_NE(stderr_.find("no folder"), std::string::npos) << stderr_;
    // A folder where the report should go: found only when it is written.
    fs::create_directories(dir_ / "r.json");
    EXPECT_EQ(Run({"--report", (dir_ / "r.json").string()}), 1) << stderr_;
    EXPECT_NE(stderr_.find("could not write the report"), std::string::npos) << stderr_;
    EXPECT_EQ(Run({"--report", (dir_ / "ok.json").string()}), 0) << stderr_;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "ok.json"));
}

TEST_F(ProgramExit, ASecondGameOnOneDataFolderIsRefused) {
    std::string error;
    // The test itself plays the first game by holding the lock on the folder that Run passes as
    // --data-dir.
    auto held = zk::DataDirLock::Acquire(dir_ / "data", error);
    ASSERT_TRUE(held) << error;
    EXPECT_EQ(Run({}), 6);
    EXPECT_NE(stderr_.find("another zarvik is running with the data folder"), std::string::npos)
        << stderr_;
    // Once the lock is given up the same command succeeds, so the refused run left nothing behind
    // that blocks the folder.
    held.reset();
    EXPECT_EQ(Run({}), 0) << stderr_;
}

}  // namespace
}  // namespace zarvik::testing
