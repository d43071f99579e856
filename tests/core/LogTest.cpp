// Start-up loads assets on a second thread while the main thread makes the
// window, and both may log at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using namespace zk;

TEST(Log, LinesFromTwoThreadsArriveWholeAndEveryErrorIsCounted) {
    constexpr int kLines = 20000;
    const int errorsBefore = Log::errorCount();
    const int warningsBefore = Log::warningCount();
    std::vector<std::string> received;
    auto previous = Log::SetSink([&received](LogLevel, std::string_view message) {
        // Appends stay whole only if the sink is never entered twice at once.
        received.emplace_back(message);
    });
    auto writer = [](const char* line, bool error) {
        for (int i = 0; i < kLines; ++i) error ? Log::Error(line) : Log::Warn(line);
    };
    std::thread loader(writer, "from the loader", true);
    writer("from the main thread", false);
    loader.join();
    Log::SetSink(previous);

    EXPECT_EQ(Log::errorCount() - errorsBefore, kLines);
    EXPECT_EQ(Log::warningCount() - warningsBefore, kLines);
    ASSERT_EQ(received.size(), size_t(2 * kLines));
    int fromLoader = 0;
    for (const std::string& line : received) {
        ASSERT_TRUE(line == "from the loader" || line == "from the main thread") << line;
        fromLoader += line == "from the loader";
    }
    EXPECT_EQ(fromLoader, kLines);
}
