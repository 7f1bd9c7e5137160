/*
 * Turns command-line words into one checked CommandLine. Parsing has two stages: CLI11 copies the
 * raw words into GameOptions' fields, and finish() then converts them and judges the combinations,
 * so its checks see the whole line whatever order the flags came in. Values that need checking
 * stay text until then, held as optionals, which keeps a flag that was left out apart from one
 * given as an empty word. Whatever is refused, by CLI11 or by finish(), leaves parseCommandLine()
 * as a UsageError whose text names the trouble.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>

namespace app {
namespace {

constexpr int kLargestWindow = 16384;
// A year of game time: beyond it a count of frames no longer fits the runner's counter.
constexpr double kLongestRun = 365.0 * 24 * 3600;

// A whole decimal number, or a plain decimal fraction: what std::from_chars reads. The browser
// build's standard library has no floating-point from_chars, so fractions are read with strtod
// (the program runs in the "C" locale) held to the same forms: no sign of '+', no spaces, no hex.
bool readNumber(std::string_view text, double& value) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    // strtod reports a range error only through errno and never clears it, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    // Comparing the end with the copy's full length refuses trailing text and bare words: "1.5s"
    // stops at the s and "abc" stops at its start. Words such as "inf" and "nan" do pass here, so
    // callers test for a finite value themselves.
    return errno == 0 && end == copy.c_str() + copy.size();
}
// Serves the integer types; for a double the plain overload above is the better match and wins. On
// "12a" from_chars stops at the a, so the end test fails, and empty text comes back as an error
// code.
template <class T>
bool readNumber(std::string_view text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Converts a flag's text to a T of zero or more, or throws a UsageError naming the flag. "-5" for
// an int parses and then fails the comparison with zero; for an unsigned type from_chars does not
// accept the minus at all. Both end in the same message.
template <class T>
T number(const std::string& flag, const std::string& text) {
    T value{};
    if constexpr (std::is_integral_v<T>) {
        // A first parse just to tell "too large" from "not a number": 3000000000 for an int gets
        // the message with the limit. A negative number out of range is left to the general
        // message below, since naming the maximum would not help there.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc::result_out_of_range && !text.empty() && text[0] != '-')
            throw UsageError(flag + " takes at most " + std::to_string(std::numeric_limits<T>::max()) + ", not '" +
                             text + "'");
    }
    bool ok = readNumber(text, value) && value >= T{};
    // NaN already fails the comparison with zero, but infinity passes it and is stopped here.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok) throw UsageError(flag + " needs a number that is not negative, not '" + text + "'");
    return value;
}

// Splits at the first x: "540x960" has it at index 3 and gives 540 and 960. "x960" and "540x" are
// refused before parsing, and "540x960x2" fails because the height stops at the second x, short of
// the end.
WindowSize windowSize(const std::string& text) {
    const auto x = text.find('x');
    const std::string what = "--window needs WIDTHxHEIGHT in pixels (such as 540x960), not '" + text + "'";
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) throw UsageError(what);
    int w = 0, h = 0;
    auto [wEnd, wEc] = std::from_chars(text.data(), text.data() + x, w);
    auto [hEnd, hEc] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (wEc != std::errc() || hEc != std::errc() || wEnd != text.data() + x ||
        hEnd != text.data() + text.size())
        throw UsageError(what);
    // A zero or negative side parses well and is caught only here, with the message about the
    // range rather than the one about the form.
    if (w < 1 || h < 1 || w > kLargestWindow || h > kLargestWindow)
        throw UsageError("--window sizes go from 1 to " + std::to_string(kLargestWindow) +
                         " pixels a side, not '" + text + "'");
    return {w, h};
}

}  // namespace

// CLI11 keeps references to the fields bound here and writes to them while parsing, so this object
// must stay alive and in place until the parser has run.
GameOptions::GameOptions(CLI::App& cli) {
    cli.add_flag("--headless", headless_, "no window or sound device; a fixed time step, as fast as possible");
    cli.add_flag("--real-time", realTime_,
                 "headless: keep game time level with wall time, so downloads race the start-up wait as on a "
                 "device");
    cli.add_option("--frames", frames_, "stop after N frames")->type_name("N");
    cli.add_option("--seconds", seconds_, "stop after S seconds of game time")->type_name("S");
    cli.add_option("--data-dir", dataDir_, "where progress is kept (default: ~/.local/share/pinflow)")
        ->type_name("DIR");
    cli.add_option("--settings", settingsFile_, "deployment settings (default: <data-dir>/settings.ini)")
        ->type_name("FILE");
    cli.add_option("--assets", assetsDir_, "the game's assets folder")->type_name("DIR");
    // A vector option would otherwise go on taking the words that follow it; with extra arguments
    // off each --set takes one KEY=VALUE, and the flag is repeated for more.
    cli.add_option("--set", settings_, "override one setting")->type_name("KEY=VALUE")->allow_extra_args(false);
    cli.add_option("--window", window_, "window size in pixels (default 540x960; also the headless screen)")
        ->type_name("WxH");
    cli.add_option("--screenshot", screenshot_,
                   "write the frame shown at --at SECONDS of game time as a PNG, then quit (headless "
                   "too: it then draws off-screen)")
        ->type_name("FILE");
    cli.add_option("--at", at_, "the game time of the --screenshot frame")->type_name("SECONDS");
    cli.add_option("--scene", scene_, "play one scene file (under the assets folder) instead of the game")
        ->type_name("FILE");
    cli.add_flag("--sample", sample_,
                 "play the ad and reward framework's sample flow (menu, level list, upgrades, a level) "
                 "instead of the game");
    cli.add_option("--clock-shift", clockShift_,
                   "take the device clock to be HOURS ahead (negative: behind), to try the daily gift, "
                   "offline earnings and a clock put back")
        ->type_name("HOURS");
    cli.add_flag("--no-vsync", noVsync_, "draw as fast as possible instead of at the display's rate");
    cli.add_flag("--stats", stats_, "print the frame rate when the program ends");
    cli.add_option("--seed", seed_, "the run's random seed (default 1): the same seed and input play the same game")
        ->type_name("N");
    cli.add_option("--level", level_,
                   "start the run in level N, one already unlocked, instead of on the menu (for testers and "
                   "level designers)")
        ->type_name("N");
    cli.add_flag("--record-replays", recordReplays_,
                 "write a replay of every level played into <data-dir>/replays (also the setting record_replays = 1)");
}

std::optional<std::filesystem::path> GameOptions::assetsDir() const {
    if (!assetsDir_) return std::nullopt;
    return std::filesystem::path(*assetsDir_);
}

// Later checks lean on earlier ones: the exclusions read cl.frames, cl.seconds, cl.scene and
// cl.sample, so these must be filled in before the tests that compare them. The first failing
// check throws, and no partly filled result gets out.
CommandLine GameOptions::finish() const {
    CommandLine cl;
    cl.headless = headless_;
    cl.realTime = realTime_;
    if (frames_) cl.frames = number<int>("--frames", *frames_);
    if (seconds_) cl.seconds = number<double>("--seconds", *seconds_);
    if (cl.seconds && *cl.seconds > kLongestRun)
        throw UsageError("--seconds goes up to a year of game time (" + std::to_string(static_cast<long long>(kLongestRun)) +
                         "), not '" + *seconds_ + "'");
    if (dataDir_) cl.dataDir = *dataDir_;
    if (settingsFile_) cl.settingsFile = *settingsFile_;
    cl.assetsDir = assetsDir();
    if (scene_) {
        // Scene files come from the game's assets folder; a path that leaves it is refused rather
        // than read from wherever it points.
        const auto scene = std::filesystem::path(*scene_).lexically_normal();
        // The path is normalised first so that a climb hidden in the middle shows at the front:
        // "scenes/../../x" becomes "../x" and is refused, while "scenes/../Game.json" becomes
        // "Game.json" and is accepted. The test looks at the text alone, not at the disk.
        if (scene.empty() || scene.is_absolute() || *scene.begin() == "..")
            throw UsageError("--scene takes a file inside the assets folder, such as scenes/Game.json, not '" +
                             *scene_ + "'");
        cl.scene = scene;
    }
    for (const std::string& kv : settings_) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) throw UsageError("--set needs KEY=VALUE, not '" + kv + "'");
        // Only the first '=' splits, so "a=b=c" sets a to "b=c" and "a=" sets it to nothing.
        // Repeated keys are all passed on, in the order given.
        cl.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    }
    if (window_) {
        cl.window = windowSize(*window_);
        cl.windowSizeGiven = true;
    }
    cl.sample = sample_;
    if (clockShift_) {
        double hours = 0;
        // 87660 hours, counting a year as 365.25 days.
        constexpr double kTenYears = 10 * 365.25 * 24;
        // number() refuses negative values, so the shift is read directly. The finite test is
        // there for NaN, which compares false with every limit and would slip past the last
        // condition.
        if (!readNumber(*clockShift_, hours) || !std::isfinite(hours) || std::abs(hours) > kTenYears)
            throw UsageError("--clock-shift needs a number of hours within ten years either way, not '" +
                             *clockShift_ + "'");
        cl.clockShiftHours = hours;
    }
    if (cl.sample && cl.scene) throw UsageError("give --sample or --scene, not both");
    cl.vsync = !noVsync_;
    cl.stats = stats_;
    if (seed_) cl.seed = number<uint64_t>("--seed", *seed_);
    cl.recordReplays = recordReplays_;
    if (level_) {
        cl.level = number<int>("--level", *level_);
        // number() has already refused negative levels, so this catches zero.
        if (*cl.level < 1) throw UsageError("--level counts from 1, not '" + *level_ + "'");
        if (cl.sample || cl.scene) throw UsageError("--level plays the game: give it without --sample or --scene");
    }

    if (cl.frames && cl.seconds) throw UsageError("give --frames or --seconds, not both");
    if (screenshot_ && screenshot_->empty()) throw UsageError("--screenshot needs a file name");
    if (screenshot_ && !at_) throw UsageError("--screenshot needs --at SECONDS: the game time of the frame");
    if (at_ && !screenshot_) throw UsageError("--at goes with --screenshot FILE");
    if (screenshot_ && (cl.frames || cl.seconds))
        throw UsageError("--screenshot ends the run itself: leave out --frames and --seconds");
    // Reading *at_ is sound here because a screenshot without --at was refused above.
    if (screenshot_) cl.screenshot = Screenshot{*screenshot_, number<double>("--at", *at_)};
    if (cl.screenshot && cl.screenshot->atSeconds > kLongestRun)
        throw UsageError("--at goes up to a year of game time, not '" + *at_ + "'");
    return cl;
}

// Expects the arguments without the program's name. The options object is bound to the parser
// before it runs and is asked for its result only after.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CLI::App cli{"pinflow"};
    GameOptions options(cli);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes its arguments last first
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }
    return options.finish();
}

}  // namespace app
