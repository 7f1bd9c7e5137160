#include "app/browser/PageQuery.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <stdexcept>

#include "session/GameSession.h"
#include "platform/log/Log.h"

namespace app::browser {
namespace {

// Name and value of each parameter, decoded, one a line; pairs with a line break are dropped.
EM_JS(char*, pageQuery, (), {
    const lineBreak = String.fromCharCode(10);
    const carriageReturn = String.fromCharCode(13);
    let lines = "";
    new URLSearchParams(location.search).forEach(function(value, name) {
        const pair = name + value;
        if (pair.indexOf(lineBreak) < 0 && pair.indexOf(carriageReturn) < 0) lines += name + lineBreak + value + lineBreak;
    });
    return stringToNewUTF8(lines);
});

EM_JS(void, showError, (const char* message), {
    if (Module.pinflowShowError) Module.pinflowShowError(UTF8ToString(message));
});

// Settings an address may carry: how the house ads behave and the network state, for trying
// the game out. Deployment values (document hosts, store hosts, keys, the application id) stay
// with the page's own build, so a link from someone else cannot point the game elsewhere.
constexpr std::string_view kAddressSettings[] = {"house_ads_fill_rate", "house_ads_load_delay", "house_ads_close_delay",
                                                 "house_ads_video_seconds", "reachability"};

bool settableFromAddress(std::string_view name) {
    for (std::string_view allowed : kAddressSettings)
        if (name == allowed) return true;
    return false;
}

}  // namespace

void applyPageQuery(CommandLine& cl) {
    char* raw = pageQuery();
    const std::string query = raw ? raw : "";
    std::free(raw);
    size_t at = 0;
    while (at < query.size()) {
        const size_t nameEnd = query.find('\n', at);
        const size_t valueEnd = query.find('\n', nameEnd + 1);
        if (nameEnd == std::string::npos || valueEnd == std::string::npos) break;
        const std::string name = query.substr(at, nameEnd - at);
        const std::string value = query.substr(nameEnd + 1, valueEnd - nameEnd - 1);
        at = valueEnd + 1;
        if (name == "bench") continue;  // see benchDrops()
        if (name == "seed") {
            uint64_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (error != std::errc() || end != value.data() + value.size() || value.empty())
                throw std::runtime_error("the page's seed '" + value + "' is not a whole number");
            cl.seed = seed;
        } else if (settableFromAddress(name)) {
            cl.settings.emplace_back(name, value);
        } else if (knownSettings().contains(name)) {
            platform::log::info("the setting '" + name + "' is not taken from the page address: left out");
        } else {
            platform::log::info("the page address names '" + name + "', which is no setting of the game: left out");
        }
    }
}

EM_JS(int, benchParameter, (), {
    const drops = Number(new URLSearchParams(location.search).get("bench"));
    return Number.isInteger(drops) && drops > 0 && drops <= 20000 ? drops : 0;
});

int benchDrops() { return benchParameter(); }

void showPageError(const std::string& message) { showError(message.c_str()); }

}  // namespace app::browser
