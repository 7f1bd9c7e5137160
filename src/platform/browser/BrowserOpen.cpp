#include <emscripten.h>

#include "platform/log/Log.h"
#include "platform/url/SystemOpen.h"

namespace platform {
namespace {

// A new tab that cannot reach back into the game's page. Browsers block tabs not opened from a
// tap; the player sees their notice then.
EM_JS(int, openTab, (const char* address), {
    const opened = window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
    // With noopener the browser gives no window back even when it opened one.
    const active = navigator.userActivation ? navigator.userActivation.isActive : true;
    return opened === null && !active ? 0 : 1;
});

}  // namespace

bool openInSystem(std::string address) {
    if (openTab(address.c_str())) return true;
    log::error("the browser did not open '" + address + "' (pop-ups are allowed only after a tap)");
    return false;
}

}  // namespace platform
