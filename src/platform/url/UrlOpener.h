#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Only web links (http, https, with a host) and store links (market://) are ever opened,
// whatever a remote document asks for.
bool isOpenableLink(std::string_view url);

// The store's web site on a host setting: "store.example", "https://store.example/" and
// "http://127.0.0.1:8089" are all taken, a bare name over https, trailing slashes dropped. With
// no host set it is the public store's site.
std::string storeWebSite(std::string_view storeWebHost);

// The store's web page for a store link ("market://details?id=x" becomes
// "<storeWebSite(host)>/store/apps/details?id=x"); other links come back as they are. Rating,
// sharing and the promotion tiles all go through this one rule.
std::string storeWebAddress(std::string_view url, std::string_view storeWebHost);

// Opens links in the platform's browser or store.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false, opens nothing and logs why for a link that is not http, https or a store
    // link; every opener keeps to this.
    // When the link passed the check but could not be opened, the failure handler is told its
    // address (a store link as its web page), so the player can open it by hand.
    bool open(const std::string& url);
    // Opens one of the game's own files (a bundled page). Not for links from documents.
    bool openFile(const std::filesystem::path& file);

protected:
    // Opens a link that has passed the check, or a file:// address of the game's own.
    virtual bool launch(const std::string& url) = 0;
};

// The system's opener (xdg-open on the desktop), run through runProgram without a shell. A
// desktop has no store app: store links open the store's web page (storeWebAddress on the host
// set by setStoreWebHost).
class SystemUrlOpener final : public UrlOpener {
protected:
    bool launch(const std::string& url) override;
};
void setStoreWebHost(std::string host);
// The address a link is opened at here: a store link's web page, anything else as it is.
std::string shownAddress(std::string_view url);

// Told the address of a link that could not be opened (no opener, or it failed). Returns the
// previous handler; null for none.
using LinkFailureHandler = std::function<void(const std::string& address)>;
LinkFailureHandler setLinkFailureHandler(LinkFailureHandler handler);

UrlOpener& urlOpener();
// Replaces the opener (tests); returns the previous one.
std::unique_ptr<UrlOpener> setUrlOpener(std::unique_ptr<UrlOpener> opener);

}  // namespace platform
