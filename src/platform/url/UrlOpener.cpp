#include "platform/url/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"
#include "platform/url/SystemOpen.h"

namespace platform {
namespace {

// Built on first use with the system opener already in place, so urlOpener() has an object to
// return before any setUrlOpener call.
std::unique_ptr<UrlOpener>& current() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
    return opener;
}

std::string& storeWebHost() {
    static std::string host;
    return host;
}

LinkFailureHandler& failureHandler() {
    static LinkFailureHandler handler;
    return handler;
}

constexpr std::string_view kPublicStoreSite = "https://play.google.com";

void reportFailure(const std::string& address) {
    log::error("could not open '" + address + "'");
    // An unset handler tests false; calling it anyway would throw std::bad_function_call.
    if (failureHandler()) failureHandler()(address);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

constexpr std::string_view kStoreScheme = "market://";

bool hasControlOrSpace(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters
        // without this cast.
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

std::string storeWebSite(std::string_view storeWebHost) {
    std::string site(storeWebHost);
    while (!site.empty() && site.back() == '/') site.pop_back();
    // A setting made up only of slashes ends here too, just like an unset one.
    if (site.empty()) return std::string(kPublicStoreSite);
    if (!startsWithNoCase(site, "https://") && !startsWithNoCase(site, "http://")) site = "https://" + site;
    return site;
}

std::string storeWebAddress(std::string_view url, std::string_view storeWebHost) {
    if (!startsWithNoCase(url, kStoreScheme)) return std::string(url);
    return storeWebSite(storeWebHost) + "/store/apps/" + std::string(url.substr(kStoreScheme.size()));
}

std::string shownAddress(std::string_view url) { return storeWebAddress(url, storeWebHost()); }

bool UrlOpener::open(const std::string& url) {
    if (!isOpenableLink(url)) {
        log::error("not opening '" + url + "': only web and store links are opened");
        return false;
    }
    if (launch(url)) return true;
    reportFailure(shownAddress(url));
    return false;
}

bool UrlOpener::openFile(const std::filesystem::path& file) {
    const std::string address = "file://" + std::filesystem::absolute(file).lexically_normal().string();
    if (launch(address)) return true;
    reportFailure(address);
    return false;
}

bool SystemUrlOpener::launch(const std::string& url) {
    return openInSystem(shownAddress(url));
}

void setStoreWebHost(std::string host) { storeWebHost() = std::move(host); }

LinkFailureHandler setLinkFailureHandler(LinkFailureHandler handler) {
    LinkFailureHandler previous = std::move(failureHandler());
    failureHandler() = std::move(handler);
    return previous;
}

UrlOpener& urlOpener() { return *current(); }

std::unique_ptr<UrlOpener> setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    std::unique_ptr<UrlOpener> previous = std::move(current());
    // Null puts the system opener back, so that urlOpener() never dereferences an empty pointer.
    current() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
    return previous;
}

}  // namespace platform
