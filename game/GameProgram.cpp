#include "game/GameProgram.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/GameTypes.h"
#include "game/app/LaunchOptions.h"
#include "game/app/LevelTable.h"
#include "game/app/Main.h"
#include "game/app/RunReport.h"
#include "game/app/SaveDataUtil.h"
#include "game/app/UserData.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {

fs::path BuiltinAssets(const char* argv0) {
    if (const char* env = std::getenv("ZARVIK_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "assets" / "scenes" / "Boot.json", ec)) return dir / "assets";
    }
    return ZK_BUILTIN_ASSETS;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "zarvik: %s\n", message.c_str());
    return code;
}

void WriteReport(const LaunchOptions& options, const zk::World& world) {
    nlohmann::ordered_json out;
    const zk::Clock& c = world.clock();
    out["frames"] = c.frameCount;
    out["unscaledTime"] = c.unscaledTime;
    out["scaledTime"] = c.time;
    out["fixedSteps"] = c.fixedStepCount;
    out["exitCode"] = zk::Application::exitCode();
    out["errors"] = zk::Log::errorCount();
    nlohmann::ordered_json run = RunReport::Get().ToJson();
    out["levels"] = run["levels"];
    out["moments"] = run["moments"];
    out["user"] = Main::user ? SaveDataUtil::ToJson(*Main::user) : nlohmann::ordered_json(nullptr);
    std::ofstream file(options.report);
    file << out.dump(2) << "\n";
}

}  // namespace

int GameProgram::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = LaunchOptions::Parse(args, error);
    if (!parsed) return Fail(2, error + "\n" + LaunchOptions::Usage());
    const LaunchOptions& options = *parsed;
    if (options.help) {
        std::fputs(LaunchOptions::Usage(), stdout);
        return 0;
    }

    zk::Application::Reset();
    zk::Application::SetHeadless(options.headless);
    zk::Log::SetDevMode(options.dev);
    zk::Random::InitState(options.seed);
    if (!options.dataDir.empty()) zk::Paths::SetDataDir(options.dataDir);
    zk::Prefs::Reload();
    zk::Assets::SetRoot(BuiltinAssets(argv[0]));
    zk::Assets::ClearSearchRoots();
    for (const std::string& dir : options.assetDirs) {
        if (!fs::is_directory(dir)) return Fail(3, "no asset folder at '" + dir + "'");
        zk::Assets::AddSearchRoot(dir);
    }
    RegisterGameTypes();
    RunReport::Get().Clear();

    zk::World world;

    auto bootText = zk::Assets::ReadText(options.boot + ".json");
    if (!bootText) return Fail(3, "cannot read the boot scene '" + options.boot + "'");
    auto bootDoc = zk::Json::parse(*bootText, nullptr, false);
    if (bootDoc.is_discarded()) return Fail(3, "the boot scene '" + options.boot + "' is not JSON");
    auto roots = zk::SceneSerializer::BuildScene(bootDoc, options.boot);
    if (roots.empty()) return Fail(3, "the boot scene '" + options.boot + "' could not be built");

    if (!options.levelTable.empty()) {
        auto table = zk::Assets::Load<zk::Prefab>(options.levelTable);
        LevelTable* source =
            table && table->root ? table->root->GetComponentInChildren<LevelTable>(true) : nullptr;
        if (!source) return Fail(3, "no level table asset '" + options.levelTable + "'");
        for (auto& r : roots)
            if (auto* t = r->GetComponentInChildren<LevelTable>(true))
                t->levelNames = source->levelNames;
    }

    for (auto& r : roots) world.Adopt(std::move(r));

    const double frameDt = options.frameDt;
    while (!zk::Application::quitRequested()) {
        const zk::Clock& c = world.clock();
        if (options.frames >= 0 && c.frameCount >= options.frames) break;
        if (options.seconds > 0 && c.unscaledTime + 1e-9 >= options.seconds) break;
        world.Tick(frameDt);
    }

    if (!options.report.empty()) WriteReport(options, world);
    return zk::Application::exitCode();
}

}  // namespace zarvik
