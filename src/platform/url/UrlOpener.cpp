#include "platform/url/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"
#include "platform/url/SystemOpen.h"

namespace platform {
namespace {

std::unique_ptr<UrlOpener>& current() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
    return opener;
}

std::string& storeWebHost() {
    static std::string host;
    return host;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

constexpr std::string_view kStoreScheme = "market://";

bool hasControlOrSpace(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// What follows the scheme starts with a host name: not empty, no slash, no '@' trickery.
bool hasHost(std::string_view rest) {
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':';
}

}  // namespace

bool isOpenableLink(std::string_view url) {
    if (url.empty() || hasControlOrSpace(url)) return false;
    if (startsWithNoCase(url, "https://")) return hasHost(url.substr(8));
    if (startsWithNoCase(url, "http://")) return hasHost(url.substr(7));
    return startsWithNoCase(url, kStoreScheme) && url.size() > kStoreScheme.size();
}

std::string storeWebAddress(std::string_view url, std::string_view storeWebHost) {
    if (!startsWithNoCase(url, kStoreScheme)) return std::string(url);
    if (storeWebHost.empty()) return {};
    return "https://" + std::string(storeWebHost) + "/store/apps/" + std::string(url.substr(kStoreScheme.size()));
}

bool UrlOpener::open(const std::string& url) {
    if (!isOpenableLink(url)) {
        log::error("not opening '" + url + "': only web and store links are opened");
        return false;
    }
    return launch(url);
}

bool SystemUrlOpener::launch(const std::string& url) {
    std::string address = storeWebAddress(url, storeWebHost());
    if (address.empty()) {
        log::error("not opening '" + url + "': no store host is set for store links (setting store_web_host)");
        return false;
    }
    return openInSystem(address);
}

void setStoreWebHost(std::string host) { storeWebHost() = std::move(host); }

UrlOpener& urlOpener() { return *current(); }

std::unique_ptr<UrlOpener> setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    std::unique_ptr<UrlOpener> previous = std::move(current());
    current() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
    return previous;
}

}  // namespace platform
