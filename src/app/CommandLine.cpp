#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace app {
namespace {

constexpr int kLargestWindow = 16384;

template <class T>
T number(const std::string& flag, const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    bool ok = ec == std::errc() && end == text.data() + text.size() && value >= T{};
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok) throw UsageError(flag + " needs a number that is not negative, not '" + text + "'");
    return value;
}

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
    if (w < 1 || h < 1 || w > kLargestWindow || h > kLargestWindow)
        throw UsageError("--window sizes go from 1 to " + std::to_string(kLargestWindow) +
                         " pixels a side, not '" + text + "'");
    return {w, h};
}

}  // namespace

const char* usageText() {
    return "usage: pinflow [--headless] [--frames N | --seconds S] [--data-dir DIR]\n"
           "               [--settings FILE] [--assets DIR] [--set KEY=VALUE]...\n"
           "               [--window WxH] [--screenshot FILE --at SECONDS] [--scene FILE]\n"
           "  --headless      no window or sound device; a fixed time step, as fast as possible\n"
           "  --frames N      stop after N frames; --seconds S: after S seconds of game time\n"
           "  --data-dir DIR  where progress is kept (default: ~/.local/share/pinflow)\n"
           "  --settings FILE deployment settings (default: <data-dir>/settings.ini)\n"
           "  --set KEY=VALUE override one setting\n"
           "  --window WxH    window size in pixels (default 540x960; also the headless screen)\n"
           "  --screenshot FILE --at SECONDS\n"
           "                  write the frame shown at that game time as a PNG, then quit\n"
           "                  (headless too: it then draws off-screen)\n"
           "  --scene FILE    play one scene file (under the assets folder) instead of the game\n"
           "  --no-vsync      draw as fast as possible instead of at the display's rate\n"
           "  --stats         print the frame rate when the program ends\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::optional<std::filesystem::path> screenshotFile;
    std::optional<double> at;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") cl.headless = true;
        else if (a == "--frames") cl.frames = number<int>(a, value());
        else if (a == "--seconds") cl.seconds = number<double>(a, value());
        else if (a == "--data-dir") cl.dataDir = value();
        else if (a == "--settings") cl.settingsFile = value();
        else if (a == "--assets") cl.assetsDir = value();
        else if (a == "--set") {
            const std::string& kv = value();
            const auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0)
                throw UsageError("--set needs KEY=VALUE, not '" + kv + "'");
            cl.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--window") cl.window = windowSize(value());
        else if (a == "--screenshot") {
            const std::string& file = value();
            if (file.empty()) throw UsageError("--screenshot needs a file name");
            screenshotFile = file;
        } else if (a == "--at") at = number<double>(a, value());
        else if (a == "--scene") cl.scene = value();
        else if (a == "--no-vsync") cl.vsync = false;
        else if (a == "--stats") cl.stats = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else throw UsageError("unknown option '" + a + "'");
    }
    if (cl.frames && cl.seconds) throw UsageError("give --frames or --seconds, not both");
    if (screenshotFile && !at)
        throw UsageError("--screenshot needs --at SECONDS: the game time of the frame");
    if (at && !screenshotFile) throw UsageError("--at goes with --screenshot FILE");
    if (screenshotFile && (cl.frames || cl.seconds))
        throw UsageError("--screenshot ends the run itself: leave out --frames and --seconds");
    if (screenshotFile) cl.screenshot = Screenshot{*screenshotFile, *at};
    return cl;
}

}  // namespace app
