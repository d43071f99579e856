/*
 * Gives service tests a clean start: SetUp points the engine's process-wide state at a directory
 * of its own, shortens the service delays and only then creates the world. Tests put components on
 * services_, move time with Frames or Seconds, and read the outcome through LogCount or Lines.
 * TearDown destroys the world first, because the log sink and the user registry still point into
 * the fixture until then.
 */
#pragma once
// A world with one "Services" object over a fresh data directory, the local
// SDKs' settings made fast, and the log captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/app/Registries.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik::test {

class ServiceFixture : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zarvik_services_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder of the same name may be left from an earlier
        // run.
        std::filesystem::remove_all(dir_);
        zk::Paths::SetDataDir(dir_);
        zk::Prefs::Reload();
        zk::Assets::SetRoot(std::string(ZK_SOURCE_DIR) + "/assets");
        zk::Assets::ClearSearchRoots();
        zk::Application::Reset();
        zk::Application::SetHeadless(true);
        zk::Log::SetDevMode(false);
        SdkCallbacks::Clear();
        RunReport::Get().Clear();
        ServiceConfig::Reload();
        // The overrides must follow Reload, which could otherwise replace them.
        ServiceConfig& c = ServiceConfig::Mutable();
        c.adMediation.initSeconds = 0.1;
        c.adMediation.loadLatencySeconds = 0.5;
        c.adMediation.adLengthSeconds = 2;
        c.adMediation.headlessCloseAfterSeconds = 0.5;
        c.audioAds.initSeconds = 0.1;
        c.audioAds.fillSeconds = 0.2;
        c.review.requestSeconds = 0.2;
        c.analytics.secondSdkInitSeconds = 0.2;
        // The sink holds this, so TearDown has to put the previous one back before the fixture
        // dies. The message is copied because a string_view doesn't own its text.
        previousSink_ = zk::Log::SetSink([this](zk::LogLevel level, std::string_view message) {
            logs_.push_back({level, std::string(message)});
        });
        world_ = std::make_unique<zk::World>();
        services_ = world_->CreateGameObject("Services");
    }
    void TearDown() override {
        world_.reset();
        SdkCallbacks::Clear();
        zk::Log::SetSink(previousSink_);
        // Cleared only while it still points at this fixture's record, so a pointer set by someone
        // else survives.
        if (Registries::user == &user_) Registries::user = nullptr;
        std::filesystem::remove_all(dir_);
    }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world_->Tick(dt);
    }
    /// Frames until the world's unscaled clock has advanced by seconds.
    void Seconds(double seconds, double dt = 1.0 / 60.0) {
        // The 1e-9 slack keeps rounding from adding a frame: 0.5 s at 1/60 is 30 ticks even if the
        // sum falls a hair short. dt must be above zero or the loop cannot end.
        double end = world_->clock().unscaledTime + seconds;
        while (world_->clock().unscaledTime + 1e-9 < end) world_->Tick(dt);
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        // Counts messages, not occurrences: one message holding the text twice adds 1.
        for (const auto& l : logs_)
            if (l.second.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<nlohmann::json> Lines(const std::string& relative) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ / relative);
        std::string line;
        // A file that cannot be opened gives an empty list; a malformed line makes parse throw.
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    /// Makes the user record the services read through the registries.
    UserData& UseUser() {
        Registries::user = &user_;
        return user_;
    }

    std::filesystem::path dir_;
    std::unique_ptr<zk::World> world_;
    zk::GameObject* services_ = nullptr;
    std::vector<std::pair<zk::LogLevel, std::string>> logs_;
    zk::Log::Sink previousSink_;
    UserData user_;
};

}  // namespace zarvik::test
