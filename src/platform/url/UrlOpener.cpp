#include "platform/url/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

extern char** environ;

namespace platform {
namespace {

std::unique_ptr<UrlOpener>& current() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
    return opener;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

bool isOpenableLink(std::string_view url) {
    if (url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    return startsWithNoCase(url, "https://") || startsWithNoCase(url, "http://") ||
           startsWithNoCase(url, "market://");
}

bool SystemUrlOpener::open(const std::string& url) {
    if (!isOpenableLink(url)) {
        log::error("not opening '" + url + "': only web and store links are opened");
        return false;
    }
    // The link is one argument of the opener; no shell ever sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        log::error("cannot start the link opener for '" + url + "'");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);  // the opener hands the link on and returns at once
    return true;
}

UrlOpener& urlOpener() { return *current(); }

std::unique_ptr<UrlOpener> setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    std::unique_ptr<UrlOpener> previous = std::move(current());
    current() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
    return previous;
}

}  // namespace platform
