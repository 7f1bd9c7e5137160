#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Only web links (http, https, with a host) and store links (market://) are ever opened,
// whatever a remote document asks for.
bool isOpenableLink(std::string_view url);

// The store's web page for a store link ("market://details?id=x" on host h becomes
// "https://h/store/apps/details?id=x"); other links come back as they are. Empty when it is a
// store link and no host is known.
std::string storeWebAddress(std::string_view url, std::string_view storeWebHost);

// Opens links in the platform's browser or store.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false, opens nothing and logs why for a link that is not http, https or a store
    // link; every opener keeps to this.
    bool open(const std::string& url);

protected:
    // Opens a link that has passed the check.
    virtual bool launch(const std::string& url) = 0;
};

// The system's opener (xdg-open on the desktop), started directly without a shell. A desktop has
// no store app: store links open the store's web page on the host set by setStoreWebHost.
class SystemUrlOpener final : public UrlOpener {
protected:
    bool launch(const std::string& url) override;
};
void setStoreWebHost(std::string host);

UrlOpener& urlOpener();
// Replaces the opener (tests); returns the previous one.
std::unique_ptr<UrlOpener> setUrlOpener(std::unique_ptr<UrlOpener> opener);

}  // namespace platform
