/*
 * Turns the argument list into a LaunchOptions value, or into a one-line error and no value. Parse
 * walks the list once; options with values first check that enough arguments follow, then convert
 * the text and test its range, and the first failure ends the parse. Numbers must use up their
 * whole text, which the two conversion helpers enforce.
 */
#include "game/app/LaunchOptions.h"

#include <charconv>
#include <cmath>

#include "engine/core/NumberText.h"

namespace zarvik {

namespace {
// Whole text only: no leading spaces or signs, no trailing junk; "inf",
// "nan" and values beyond double's range are refused by the range checks.
bool ToDouble(const std::string& s, double& out) {
    // ParseNumber's result is compared with the text length, so "12x" fails although it begins
    // with a number.
    return !s.empty() && zk::ParseNumber(s, out) == s.size() && std::isfinite(out);
}
template <class T>
bool ToInt(const std::string& s, T& out) {
    // from_chars reports overflow through ec and its stopping point through ptr, so both are
    // tested. A signed T accepts a leading minus, which is why callers check the lower bound
    // themselves.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Numeric options and the values they accept.
struct NumberRule {
    // The option name is for the reader of the table; Parse builds its message from the argument,
    // what, min and max.
    const char* option;
    double min, max;  // inclusive
    const char* what;
};
constexpr NumberRule kSeconds{"--seconds", 1e-3, 1e7, "seconds"};
constexpr NumberRule kFrameDt{"--frame-dt", 1e-4, 1.0, "seconds per frame"};
constexpr long long kMaxFrames = 1'000'000'000'000LL;
constexpr int kMaxScreenshotEvery = 1'000'000;

std::string Shortest(double v) {
    return zk::ShortestText(v);
}
}  // namespace

// Exit code 4 in this text is the value Main::LoadLevel passes to zk::Application::Quit, so the
// two must change together.
const char* LaunchOptions::Usage() {
    return "usage: zarvik [options]\n"
           "  --headless                 no window and no audio device; fixed frame time\n"
           "  --frames N                 stop after N frames\n"
           "  --seconds S                stop after S seconds of unscaled time\n"
           "  --frame-dt S               frame time of a headless run (default 1/60)\n"
           "  --seed N                   seed of the random source (default 1)\n"
           "  --physics-threads N        threads the physics step uses (default: up to 4)\n"
           "  --data-dir DIR             where preferences and logs are kept\n"
           "  --assets DIR               extra asset folder, searched first (repeatable)\n"
           "  --level-table NAME         play the level table asset NAME\n"
           "  --report FILE              write a JSON summary of the run at exit\n"
           "  --screenshot PATH          write the last frame as PNG\n"
           "  --screenshot-every N DIR   write a PNG every N frames into DIR\n"
           "  --input-script FILE        replay scripted pointer events\n"
           "  --autoplay                 let the bot play\n"
           "  --online | --offline       force network reachability\n"
           "  --analytics-report DIR     summarise the analytics logs in DIR and exit\n"
           "  --dev                      development mode: editor logs and shortcuts\n"
           "  --help                     this text\n"
           "exit codes: 0 done, 1 a report or screenshot could not be written, 2 bad\n"
           "  command line, 3 missing assets, 4 no playable level, 5 no window,\n"
           "  6 the data folder is in use by another zarvik\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    LaunchOptions o;
    auto need = [&](size_t& i, int count) -> bool {
        // Must run while i is still at the option, both for the count and for the name in the
        // message. With three arguments and --screenshot-every at index 1, 1 + 2 >= 3 fails, since
        // only one value follows.
        if (i + static_cast<size_t>(count) >= args.size()) {
            error = "option " + args[i] + " needs " + std::to_string(count) + " value(s)";
            return false;
        }
        return true;
    };
    // A later option overwrites an earlier one, so "--online --offline" leaves online false;
    // --assets is the exception and appends. --help does not end the loop, so a bad option after
    // it is still an error.
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option's own text after i moves on to the value, so messages can
        // still name it.
        const std::string& a = args[i];
        if (a == "--headless")
            o.headless = true;
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--online")
            o.online = true;
        else if (a == "--offline")
            o.online = false;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--frames") {
            if (!need(i, 1)) return std::nullopt;
            // A count of 0 is accepted, but -1 is refused, so "no limit" is expressed by leaving
            // the option out. After ++i, args[i] is the rejected text the message quotes.
            if (!ToInt(args[++i], o.frames) || o.frames < 0 || o.frames > kMaxFrames) {
                error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) +
                        ", not '" + args[i] + "'";
                return std::nullopt;
            }
        } else if (a == "--seconds" || a == "--frame-dt") {
            if (!need(i, 1)) return std::nullopt;
            // One rule supplies both the limits tested and the limits printed, so they cannot
            // drift apart. Both ends are accepted: --frame-dt 1 passes and 1.5 is refused.
            const NumberRule& rule = a == "--seconds" ? kSeconds : kFrameDt;
            double v = 0;
            if (!ToDouble(args[++i], v) || v < rule.min || v > rule.max) {
                error = a + " needs " + rule.what + " from " + Shortest(rule.min) + " to " +
                        Shortest(rule.max) + ", not '" + args[i] + "'";
                return std::nullopt;
            }
            (a == "--seconds" ? o.seconds : o.frameDt) = v;
        } else if (a == "--seed") {
            if (!need(i, 1)) return std::nullopt;
            // The seed is unsigned, so "-1" does not parse, and the full 64-bit range is allowed
            // with no further check.
            if (!ToInt(args[++i], o.seed)) {
                error = "--seed needs a whole number, not '" + args[i] + "'";
                return std::nullopt;
            }
        } else if (a == "--physics-threads") {
            if (!need(i, 1)) return std::nullopt;
            // The default 0 lies outside the accepted range and so marks an option that was not
            // given.
            if (!ToInt(args[++i], o.physicsThreads) || o.physicsThreads < 1 ||
                o.physicsThreads > 16) {
                error =
                    "--physics-threads needs a whole number from 1 to 16, not '" + args[i] + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot-every") {
            if (!need(i, 2)) return std::nullopt;
            // Both values are read relative to i, which moves only once they are accepted.
            if (!ToInt(args[i + 1], o.screenshotEvery) || o.screenshotEvery <= 0 ||
                o.screenshotEvery > kMaxScreenshotEvery) {
                error = "--screenshot-every needs a frame count from 1 to " +
                        std::to_string(kMaxScreenshotEvery) + ", not '" + args[i + 1] + "'";
                return std::nullopt;
            }
            if (args[i + 2].empty()) {
                error = "--screenshot-every needs a folder after the frame count";
                return std::nullopt;
            }
            o.screenshotDir = args[i + 2];
            // Steps onto the second value, and the loop's own ++i then reaches the next option:
            // from index 0, i becomes 2 and then 3.
            i += 2;
        } else if (a == "--data-dir" || a == "--assets" || a == "--level-table" ||
                   a == "--report" || a == "--screenshot" || a == "--input-script" ||
                   a == "--analytics-report" || a == "--boot") {
            if (!need(i, 1)) return std::nullopt;
            const std::string& v = args[++i];
            // All the text options share this check, so an empty argument is refused before it can
            // replace a default such as the one in boot.
            if (v.empty()) {
                error = a + " needs a non-empty value";
                return std::nullopt;
            }
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--assets")
                o.assetDirs.push_back(v);
            else if (a == "--level-table")
                o.levelTable = v;
            else if (a == "--report")
                o.report = v;
            else if (a == "--screenshot")
                o.screenshot = v;
            else if (a == "--input-script")
                o.inputScript = v;
            else if (a == "--analytics-report")
                o.analyticsReport = v;
            else
                o.boot = v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace zarvik
