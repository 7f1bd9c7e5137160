#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Only web and store links are ever opened, whatever a remote document asks for.
bool isOpenableLink(std::string_view url);

// Opens links in the platform's browser or store.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false (and opens nothing) for a link that is not http, https or a store link.
    virtual bool open(const std::string& url) = 0;
};

// The system's opener (xdg-open on the desktop), started directly without a shell.
class SystemUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

UrlOpener& urlOpener();
// Replaces the opener (tests); returns the previous one.
std::unique_ptr<UrlOpener> setUrlOpener(std::unique_ptr<UrlOpener> opener);

}  // namespace platform
