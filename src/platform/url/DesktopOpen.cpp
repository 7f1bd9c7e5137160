#include <spawn.h>
#include <sys/wait.h>

#include "platform/log/Log.h"
#include "platform/url/SystemOpen.h"

extern char** environ;

namespace platform {

// The desktop's opener hands the address to the user's browser.
bool openInSystem(std::string address) {
    // The link is one argument of the opener; no shell ever sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        log::error("cannot start the link opener for '" + address + "'");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);  // the opener hands the link on and returns at once
    return true;
}

}  // namespace platform
