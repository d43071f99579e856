#include "game/GameProgram.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/platform/WebPrefsStorage.h"
#endif

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/DataDirLock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/StepAllocationProbe.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsThreads.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiOverlay.h"
#include "game/BootLoad.h"
#include "game/GameTypes.h"
#include "game/app/FrameStats.h"
#include "game/app/LaunchOptions.h"
#include "game/app/LevelTable.h"
#include "game/app/Registries.h"
#include "game/app/Routine.h"
#include "game/app/RunReport.h"
#include "game/app/SaveDataUtil.h"
#include "game/app/UserData.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/FramingRecorder.h"
#include "game/services/AnalyticsReport.h"
#include "game/services/ServiceHooks.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {

struct CpuSeconds {
    double process = -1, mainThread = -1;  // negative: not known here
};

/// CPU time used so far by the whole process (every thread) and by the
/// calling one.
CpuSeconds CpuSecondsNow() {
#if defined(__linux__)
    timespec process{}, thread{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process) != 0 ||
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread) != 0)
        return {};
    auto seconds = [](const timespec& t) { return double(t.tv_sec) + double(t.tv_nsec) * 1e-9; };
    return {seconds(process), seconds(thread)};
#else
    return {};
#endif
}

fs::path BuiltinAssets(const char* argv0) {
    if (const char* env = std::getenv("ZARVIK_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
        // A build tree or source checkout keeps assets/ beside the program's
        // folders; an installed program has them in <prefix>/share/zarvik.
        for (fs::path candidate : {dir / "assets", dir / "share" / "zarvik" / "assets"})
            if (fs::is_regular_file(candidate / "scenes" / "Boot.json", ec)) return candidate;
    }
    return ZK_BUILTIN_ASSETS;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "zarvik: %s\n", message.c_str());
    return code;
}

constexpr double kMiB = 1024.0 * 1024.0;

/// Resident memory once a minute of unscaled time, to show a long run stays flat.
struct MemorySamples {
    std::vector<double> residentMiB;  // [i] at the end of minute i + 1
    double peakMiB = 0;

    void Sample(double unscaledTime) {
        while (unscaledTime >= 60.0 * double(residentMiB.size() + 1)) {
            const double mib = double(zk::ProcessMemory::ResidentBytes()) / kMiB;
            residentMiB.push_back(mib);
            peakMiB = std::max(peakMiB, mib);
        }
    }
};

nlohmann::ordered_json AllocationsJson(const zk::StepAllocationProbe::Figures& f) {
    nlohmann::ordered_json j;
    j["counted"] = zk::countingAllocations();
    j["steps"] = f.steps;
    j["total"] = f.allocations;
    j["steadySteps"] = f.steadySteps;
    j["steadyPerStep"] =
        f.steadySteps > 0 ? double(f.steadyAllocations) / double(f.steadySteps) : 0.0;
    j["steadyBullet"] = f.steadyBulletAllocations;
    j["steadyStepsAllocating"] = f.steadyStepsAllocating;
    j["worstStep"] = {{"allocations", f.worstAllocations},
                      {"bullet", f.worstBulletAllocations},
                      {"step", f.worstStep},
                      {"fixedTime", f.worstTime}};
    // Steady steps that made no object (no spawn, cut or effect).
    j["quiet"] = {
        {"steps", f.quietSteps},
        {"perStep", f.quietSteps > 0 ? double(f.quietAllocations) / double(f.quietSteps) : 0.0},
        {"bullet", f.quietBulletAllocations},
        {"stepsAllocating", f.quietStepsAllocating},
        {"worstStep",
         {{"allocations", f.quietWorstAllocations},
          {"bullet", f.quietWorstBulletAllocations},
          {"step", f.quietWorstStep},
          {"fixedTime", f.quietWorstTime}}}};
    return j;
}

// A file option must name a path whose folder exists, so that a long run
// does not find out at its end.
bool FolderExists(const std::string& file) {
    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    return parent.empty() || fs::is_directory(parent, ec);
}

}  // namespace

/// Pumps the platform, ticks the world and paces frames. Headless frames have
/// a fixed length; windowed ones are measured and capped at the target rate.
class FrameLoop {
public:
    FrameLoop(const LaunchOptions& options, zk::World& world, zk::Window* window,
              zk::RenderSystem* render, zk::InputSystem* input)
        : options_(options), world_(world), window_(window), render_(render), input_(input) {}

    /// One frame: pump the platform, tick the world, show the frame. False
    /// once the run is over (quit, or a frame or time limit reached).
    bool Step() {
        const zk::Clock& c = world_.clock();
        if (zk::Application::quitRequested()) return false;
        if (options_.frames >= 0 && c.frameCount >= options_.frames) return false;
        if (options_.seconds > 0 && c.unscaledTime + 1e-9 >= options_.seconds) return false;
        const auto workStart = Clock::now();
        Pump();
        if (zk::Application::quitRequested()) return false;
        double dt = options_.frameDt;
        if (!options_.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last_).count();
            last_ = now;
            if (!focused_) return true;  // paused: stay responsive, advance nothing
        }
        world_.Tick(dt);
        memory_.Sample(world_.clock().unscaledTime);
        if (window_) window_->SwapBuffers();
        const auto workEnd = Clock::now();
        if (frameTimes_.count() == 0) {
            // (from static initialisation, before main)
            frameTimes_.FirstFrame(zk::StartupTrace::NowMs() / 1000.0);
            zk::StartupTrace::Note("first frame");
            zk::StartupTrace::Close();
        }
        frameTimes_.Add(std::chrono::duration<double>(workEnd - workStart).count());
        const CpuSeconds cpu = CpuSecondsNow();
        frameTimes_.CpuAfterFrame(cpu.process, cpu.mainThread);
        if (render_ && render_->device()) frameTimes_.Drew(render_->device()->stats());
        return true;
    }

    /// The desktop's loop: steps paced to the target frame rate.
    void Run() {
        last_ = Clock::now();
        while (Step()) {
            if (options_.headless) continue;
            if (!focused_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                last_ = Clock::now();
                continue;
            }
            Pace(last_);
        }
    }

    const MemorySamples& memory() const { return memory_; }

    const FrameStats& frameTimes() const { return frameTimes_; }

private:
    using Clock = std::chrono::steady_clock;

    void Pump() {
        if (!window_) return;
        events_.clear();
        window_->PollEvents(events_);
        for (const zk::PlatformEvent& e : events_) {
            switch (e.kind) {
                case zk::PlatformEventKind::Quit:
                    zk::Application::Quit(0);
                    break;
                case zk::PlatformEventKind::Resized:
                    zk::Screen::SetNativeSize(e.width, e.height);
                    break;
                case zk::PlatformEventKind::FocusLost:
                    focused_ = false;
                    ServiceHooks::OnApplicationFocus(world_, false);
                    zk::Audio::device().SetPaused(true);
                    break;
                case zk::PlatformEventKind::FocusGained:
                    focused_ = true;
                    ServiceHooks::OnApplicationFocus(world_, true);
                    zk::Audio::device().SetPaused(false);
                    break;
                case zk::PlatformEventKind::KeyDown:
                    if (e.key == zk::KeyCode::F11 && !e.repeat)
                        window_->SetFullscreen(!window_->isFullscreen());
                    if (e.key == zk::KeyCode::F12 && !e.repeat && render_) {
                        std::string path = "zarvik_" + std::to_string(++shot_) + ".png";
                        render_->RequestScreenshot(path);
                        zk::Log::Info("[GameProgram] screenshot " + path);
                    }
                    break;
                default:
                    break;
            }
        }
        if (zk::Screen::fullScreenRequested() != window_->isFullscreen())
            window_->SetFullscreen(zk::Screen::fullScreenRequested());
        DeliverInput(events_);
    }

    void DeliverInput(const std::vector<zk::PlatformEvent>& events) {
        // A scripted run ignores the real mouse so it replays the same way.
        if (!options_.inputScript.empty()) return;
        for (const zk::PlatformEvent& e : events) input_->PushEvent(e);
    }

    static void Pace(std::chrono::steady_clock::time_point frameStart) {
        int fps = zk::Time::targetFrameRate();
        if (fps <= 0) return;
        auto target = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(target);
    }

    const LaunchOptions& options_;
    zk::World& world_;
    zk::Window* window_;
    zk::RenderSystem* render_;
    zk::InputSystem* input_;
    std::vector<zk::PlatformEvent> events_;
    bool focused_ = true;
    MemorySamples memory_;
    int shot_ = 0;
    Clock::time_point last_ = Clock::now();
    FrameStats frameTimes_;
};

namespace {

/// Where the player's hips are (metres), null without a living player: the
/// clearest single trace of the physics a run went through.
nlohmann::ordered_json PlayerHips() {
    ZarvikLevel* level = Registries::level;
    ZarvikUnit* unit = level && level->player ? level->player->unit.get() : nullptr;
    if (!unit) return nullptr;
    const zk::Vector3 p = unit->HipsPosition();
    return {p.x, p.y, p.z};
}

// False (logged) when the report could not be written whole.
bool WriteReport(const LaunchOptions& options, const zk::World& world, const FrameLoop& loop,
                 const FramingRecorder* framing, const zk::StepAllocationProbe& probe) {
    nlohmann::ordered_json out;
    const zk::Clock& c = world.clock();
    out["frames"] = c.frameCount;
    out["unscaledTime"] = c.unscaledTime;
    out["scaledTime"] = c.time;
    out["fixedSteps"] = c.fixedStepCount;
    out["exitCode"] = zk::Application::exitCode();
    // Errors are faults; refusals are the error lines services write by
    // design (an ad asked for while one is loading) and are counted apart.
    out["errors"] = zk::Log::errorCount();
    out["refusals"] = zk::Log::refusalCount();
    nlohmann::ordered_json run = RunReport::Get().ToJson();
    out["levels"] = run["levels"];
    out["levelStats"] = run["levelStats"];
    out["moments"] = run["moments"];
    if (framing) out["camera"] = framing->ToJson();
    // Wall-clock figures only where frames are real time: a headless report
    // stays the same from run to run.
    if (!options.headless) {
        out["frameTimes"] = loop.frameTimes().ToJson();
        out["frameTimes"]["renderSize"] = {zk::Screen::width(), zk::Screen::height()};
        // When each phase of start-up ended, ms since the program was loaded.
        nlohmann::ordered_json phases = nlohmann::ordered_json::object();
        for (const zk::StartupTrace::Mark& m : zk::StartupTrace::Marks())
            phases[m.phase] = std::round(m.ms * 10.0) / 10.0;
        out["frameTimes"]["bootPhasesMs"] = phases;
    }
    out["user"] = Registries::user ? SaveDataUtil::ToJson(*Registries::user)
                                   : nlohmann::ordered_json(nullptr);
    out["playerHips"] = PlayerHips();
    const MemorySamples& memory = loop.memory();
    out["allocations"] = AllocationsJson(probe.figures());
    // The long-run check reads two points: once the levels have all been
    // met (10 minutes) and after an hour; null in a shorter run.
    auto atMinute = [&memory](std::size_t minute) {
        return memory.residentMiB.size() >= minute
                   ? nlohmann::ordered_json(memory.residentMiB[minute - 1])
                   : nlohmann::ordered_json(nullptr);
    };
    out["memory"] = {{"residentMiBPerMinute", memory.residentMiB},
                     {"residentMiBAt10Min", atMinute(10)},
                     {"residentMiBAt60Min", atMinute(60)},
                     {"peakResidentMiB", memory.peakMiB},
                     {"residentMiBAtExit", double(zk::ProcessMemory::ResidentBytes()) / kMiB}};
    std::ofstream file(options.report, std::ios::trunc);
    file << out.dump(2) << "\n";
    file.close();
    if (!file) {
        zk::Log::Error("[GameProgram.Run] could not write the report " + options.report);
        return false;
    }
    return true;
}

/// What one run owns. In the browser it outlives GameProgram::Run, whose
/// stack the main loop unwinds. The world goes before the window.
struct Session {
    explicit Session(LaunchOptions o) : options(std::move(o)) {}
    LaunchOptions options;
    std::unique_ptr<zk::DataDirLock> dataLock;
    std::unique_ptr<zk::Window> window;
    zk::World world;
    zk::RenderSystem* render = nullptr;
    const FramingRecorder* framing = nullptr;
    const zk::StepAllocationProbe* probe = nullptr;
    std::unique_ptr<FrameLoop> loop;
};

/// The end of a run: last screenshot, report, cached assets. Returns the exit code.
int Finish(Session& s) {
    const LaunchOptions& options = s.options;
    bool written = true;
    if (s.render && !options.screenshot.empty() && !s.render->SaveLastFrame(options.screenshot)) {
        zk::Log::Error("[GameProgram.Run] could not write the screenshot " + options.screenshot);
        written = false;
    }
    if (!options.report.empty())
        written = WriteReport(options, s.world, *s.loop, s.framing, *s.probe) && written;
    // Cached assets go while the world and the GL context still exist, not
    // during static destruction.
    zk::Assets::Clear();
    if (options.headless) UserData::SetClock(nullptr);
    if (!written && zk::Application::exitCode() == 0) return 1;
    return zk::Application::exitCode();
}

#ifdef __EMSCRIPTEN__
Session* g_webSession = nullptr;
std::string g_lastWebState = R"({"running":false})";

std::string WebState(const Session& s, bool running) {
    nlohmann::ordered_json out;
    out["running"] = running;
    out["frames"] = s.world.clock().frameCount;
    out["time"] = s.world.clock().unscaledTime;
    out["frameTimes"] = s.loop->frameTimes().ToJson();
    out["level"] = Registries::user ? nlohmann::ordered_json(Registries::user->level) : nullptr;
    out["levels"] = RunReport::Get().ToJson()["levels"];
    out["playerHips"] = PlayerHips();
    return out.dump();
}

/// One animation frame of the browser. A headless run (fixed frame time,
/// nothing drawn) takes as many steps as fit in part of the frame.
void WebFrame(void* arg) {
    auto* s = static_cast<Session*>(arg);
    const double start = emscripten_get_now();
    bool more = s->loop->Step();
    while (more && s->options.headless && emscripten_get_now() - start < 10.0)
        more = s->loop->Step();
    if (more) return;
    emscripten_cancel_main_loop();
    g_lastWebState = WebState(*s, false);
    const int code = Finish(*s);
    g_webSession = nullptr;
    delete s;
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        code);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
/// The game at a glance, for the page and its tests
/// (Module.ccall('zarvik_state', 'string')); after the run ended, its last state.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zarvik_state() {
    if (!g_webSession) return g_lastWebState.c_str();
    static std::string text;
    text = WebState(*g_webSession, true);
    return text.c_str();
}
#endif

int GameProgram::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = LaunchOptions::Parse(args, error);
    if (!parsed) return Fail(2, error + " (zarvik --help lists the options)");
    auto session = std::make_unique<Session>(std::move(*parsed));
    const LaunchOptions& options = session->options;
    if (options.help) {
        std::fputs(LaunchOptions::Usage(), stdout);
        return 0;
    }
    if (!options.analyticsReport.empty())
        return AnalyticsReport::Run(options.analyticsReport, std::cout, std::cerr);

    zk::Application::Reset();
    zk::Application::SetHeadless(options.headless);
    zk::Log::SetDevMode(options.dev);
    zk::Random::InitState(options.seed);
    zk::physics::PhysicsThreads::SetCount(options.physicsThreads > 0
                                              ? options.physicsThreads
                                              : zk::physics::PhysicsThreads::DefaultCount());
    zk::NetworkReachability::Force(options.online);
    if (!options.dataDir.empty()) zk::Paths::SetDataDir(options.dataDir);
    std::string lockError;
    session->dataLock = zk::DataDirLock::Acquire(zk::Paths::dataDir(), lockError);
    if (!session->dataLock) return Fail(6, lockError);
    // (after the data folder exists: a report may be asked for inside it)
    for (const std::string* file : {&options.report, &options.screenshot})
        if (!file->empty() && !FolderExists(*file))
            return Fail(2, "no folder for '" + *file + "' (zarvik --help lists the options)");
#ifdef __EMSCRIPTEN__
    // The browser's data folder mirrors IndexedDB: every save flushes it.
    zk::Prefs::SetStorage(std::make_unique<zk::WebPrefsStorage>(zk::Prefs::filePath()));
#endif
    zk::Prefs::Reload();
    zk::Assets::SetRoot(BuiltinAssets(argv[0]));
    zk::Assets::ClearSearchRoots();
    for (const std::string& dir : options.assetDirs) {
        if (!fs::is_directory(dir)) return Fail(3, "no asset folder at '" + dir + "'");
        zk::Assets::AddSearchRoot(dir);
    }
    RegisterGameTypes();
    zk::Screen::ResetResolution();
    RunReport::Get().Clear();

    zk::StartupTrace::Note("options");

    // The boot scene loads while the window is made (see BootLoad).
    BootLoad boot;
    const BootLoad::Request bootRequest{
        options.boot, options.levelTable,
        options.headless ? zk::AudioBackend::Silent : zk::AudioBackend::Auto};
    // Headless runs only make a GL context when they have frames to write.
    bool wantsFrames = !options.screenshot.empty() || options.screenshotEvery > 0;
    std::unique_ptr<zk::Window>& window = session->window;
    if (!options.headless || wantsFrames) {
        zk::WindowConfig config;
        config.headless = options.headless;
        config.onDisplayOpen = [&boot, &bootRequest] { boot.Start(bootRequest); };
        window = zk::Window::Create(config);
        zk::StartupTrace::Note("window");
        if (!window && !options.headless) return Fail(5, "cannot open a window with OpenGL 3.3");
        if (window) zk::Screen::SetNativeSize(window->drawableWidth(), window->drawableHeight());
    }
    boot.Start(bootRequest);
    BootLoad::Result booted = boot.Take();
    zk::StartupTrace::Note("boot load joined");

    zk::World& world = session->world;
    session->probe = world.AddSystem<zk::StepAllocationProbe>();
    Routine::ReserveFrames();
    zk::InputSystem* input = world.AddSystem<zk::InputSystem>();
    if (options.autoplay) world.AddSystem<AutoPlayer>(input);
    session->framing = options.report.empty() ? nullptr : world.AddSystem<FramingRecorder>();
    if (!options.inputScript.empty()) {
        std::string scriptError;
        if (!input->LoadScript(options.inputScript, scriptError))
            return Fail(2, "input script: " + scriptError);
    }
    world.AddSystem<zk::AudioSystem>();
    zk::RenderSystem* render = window ? world.AddSystem<zk::RenderSystem>(window.get()) : nullptr;
    session->render = render;
    if (render) {
        zk::UiOverlay::Install(*render);
        if (options.screenshotEvery > 0)
            render->SetScreenshotEvery(options.screenshotEvery, options.screenshotDir);
    }

    zk::StartupTrace::Note("render device");
    if (!booted.error.empty()) return Fail(3, booted.error);

    // Headless frames are simulated time: the user record's dates (the
    // interstitial pacing) follow them, so a fast run paces ads as a real one.
    if (options.headless)
        UserData::SetClock([&world] {
            return UserData::TimePoint{} +
                   std::chrono::duration_cast<UserData::TimePoint::duration>(
                       std::chrono::duration<double>(world.clock().unscaledTime));
        });
    for (auto& r : booted.roots) world.Adopt(std::move(r));
    zk::StartupTrace::Note("boot scene adopted");
    session->loop = std::make_unique<FrameLoop>(options, world, window.get(), render, input);
#ifdef __EMSCRIPTEN__
    // The browser owns the frame loop: it calls WebFrame once per animation
    // frame, and this call unwinds Run's stack, so the session lives on.
    g_webSession = session.get();
    emscripten_set_main_loop_arg(WebFrame, session.release(), 0, 1);
    return 0;
#else
    session->loop->Run();
    return Finish(*session);
#endif
}

}  // namespace zarvik
