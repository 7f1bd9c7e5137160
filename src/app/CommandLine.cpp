#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {

template <class T>
T number(const std::string& flag, const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < T{})
        throw UsageError(flag + " needs a number that is not negative, not '" + text + "'");
    return value;
}

}  // namespace

const char* usageText() {
    return "usage: pinflow [--headless] [--frames N | --seconds S] [--data-dir DIR]\n"
           "               [--settings FILE] [--assets DIR] [--set KEY=VALUE]...\n"
           "  --headless      no window or sound device; a fixed time step, as fast as possible\n"
           "  --frames N      stop after N frames; --seconds S: after S seconds of game time\n"
           "  --data-dir DIR  where progress is kept (default: ~/.local/share/pinflow)\n"
           "  --settings FILE deployment settings (default: <data-dir>/settings.ini)\n"
           "  --set KEY=VALUE override one setting\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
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
            if (eq == std::string::npos || eq == 0) throw UsageError("--set needs KEY=VALUE, not '" + kv + "'");
            cl.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--help" || a == "-h") cl.help = true;
        else throw UsageError("unknown option '" + a + "'");
    }
    if (cl.frames && cl.seconds) throw UsageError("give --frames or --seconds, not both");
    return cl;
}

}  // namespace app
