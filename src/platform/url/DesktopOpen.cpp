#include <string>

#include "platform/log/Log.h"
#include "platform/process/RunProgram.h"
#include "platform/url/SystemOpen.h"

namespace platform {

// The desktop's opener hands the address to the user's browser.
bool openInSystem(std::string address) {
    // The address is one argument of the opener; no shell ever sees it. The opener hands it to
    // the browser and returns; a failing status means nothing opened it.
    const int status = runProgram({"xdg-open", address});
    if (status == 0) return true;
    log::error(status < 0 ? std::string("no link opener (xdg-open) could be started")
                          : "the link opener failed with status " + std::to_string(status));
    return false;
}

}  // namespace platform
