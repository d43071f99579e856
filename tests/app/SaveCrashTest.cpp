#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "game/app/SaveDataUtil.h"
#include "game/app/UserData.h"

extern char** environ;

namespace zarvik {
namespace {

// Starts the save loop in `dir` and returns its pid once its first record is
// on disk (it prints "ready"), or -1.
pid_t StartSaveLoop(const std::filesystem::path& dir) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = ZK_SAVE_LOOP;
    std::string dirArg = dir.string();
    char* argv[] = {program.data(), dirArg.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[16] = {};
    ssize_t got = rc == 0 ? ::read(out[0], buffer, sizeof buffer - 1) : -1;
    ::close(out[0]);
    if (rc != 0) return -1;
    if (got <= 0 || std::string(buffer).rfind("ready", 0) != 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(SaveCrash, RecordSurvivesSigkillAtAnyMoment) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zk_savecrash_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Kill within about eight saves of the start, however fast this disk
    // syncs, so the moments spread over whole save cycles.
    zk::Paths::SetDataDir(dir);
    zk::Prefs::Reload();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        UserData probe;
        probe.abTest2List.assign(20, "timing");
        probe.Save();
    }
    const auto perSave = (std::chrono::steady_clock::now() - begin) / 5;
    int maxDelayUs = static_cast<int>(std::max<std::int64_t>(
        2'000, 8 * std::chrono::duration_cast<std::chrono::microseconds>(perSave).count()));
    zk::Prefs::DeleteAll();
    zk::Prefs::Save();

    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", kills first within " +
                 std::to_string(maxDelayUs) + " us");

    int errors = 0;
    auto previous = zk::Log::SetSink([&](zk::LogLevel level, std::string_view) {
        if (level == zk::LogLevel::Error) ++errors;
    });
    int lastLevel = 0;
    int killedLate = 0;
    constexpr int kRuns = 30;
    for (int run = 0; run < kRuns; ++run) {
        pid_t pid = StartSaveLoop(dir);
        ASSERT_GT(pid, 0) << "could not start " << ZK_SAVE_LOOP;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;

        // Read what a restart would read.
        zk::Paths::SetDataDir(dir);
        zk::Prefs::Reload();
        std::unique_ptr<UserData> stored = SaveDataUtil::Load<UserData>("user_data");
        ASSERT_TRUE(stored) << "run " << run << ": record missing or unreadable";
        ASSERT_GE(stored->level, 1) << "run " << run;
        // A whole record of one version: the list matches its own level.
        ASSERT_EQ(stored->abTest2List.size(), static_cast<std::size_t>(stored->level % 40))
            << "run " << run;
        for (const std::string& entry : stored->abTest2List)
            ASSERT_EQ(entry, "level " + std::to_string(stored->level)) << "run " << run;
        // A kill before the loop's second save means saves run slower than
        // the calibration said (a busy disk or machine): widen the window.
        if (stored->level > 1)
            ++killedLate;
        else
            maxDelayUs = std::min(2 * maxDelayUs, 2'000'000);
        lastLevel = stored->level;
        // The next run starts over from level 1 on top of the old record.
    }
    zk::Log::SetSink(std::move(previous));
    EXPECT_EQ(errors, 0);
    // Most kills must land while the loop is busy saving, or the test proves little.
    EXPECT_GT(killedLate, kRuns / 2) << "last level " << lastLevel;
    zk::Prefs::DeleteAll();
    zk::Prefs::Reload();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zarvik
