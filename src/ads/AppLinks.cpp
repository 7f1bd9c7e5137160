#include "ads/AppLinks.h"

#include "engine/core/Engine.h"
#include "platform/app/AppInfo.h"
#include "platform/url/UrlOpener.h"

namespace app_links {
namespace {

// A host setting as an address to put a path after: a bare host name ("store.example") is
// reached over https; a trailing slash goes. The fallback serves when it is not set.
std::string setting(const char* key, const char* fallback) {
    std::string value = engine::Engine::exists() ? engine::Engine::current().settings().get(key) : std::string();
    if (value.empty()) value = fallback;
    while (!value.empty() && value.back() == '/') value.pop_back();
    if (value.find("://") == std::string::npos) value = "https://" + value;
    return value;
}

std::string storeHostSetting() {
    return engine::Engine::exists() ? engine::Engine::current().settings().get("store_web_host") : std::string();
}

std::string identifierSetting() {
    const std::string id = engine::Engine::exists() ? engine::Engine::current().settings().get("app_id") : std::string();
    return id.empty() ? platform::AppInfo{}.identifier : id;
}

}  // namespace

std::string applicationIdentifier() { return identifierSetting(); }
std::string productName() { return platform::AppInfo{}.productName; }

std::string storeAppLink() { return "market://details?id=" + applicationIdentifier(); }
// The same rule as the opener's for store links, so a shared link and the rating page agree.
std::string storeWebLink() { return platform::storeWebAddress(storeAppLink(), storeHostSetting()); }
std::string developerPage() {
    return platform::storeWebSite(storeHostSetting()) + "/store/apps/developer?id=Dravolin";
}

std::string youtubeChannel() { return setting("youtube_host", "https://www.youtube.com") + "/user/mirtane/feed"; }
std::string twitterPage() { return setting("twitter_host", "https://twitter.com") + "/quenzogames"; }
std::string facebookPage() { return setting("facebook_host", "https://www.facebook.com") + "/quenzosolutions/"; }
std::string instagramPage() {
    return setting("instagram_host", "https://www.instagram.com") + "/quenzogamesofficial/";
}

}  // namespace app_links
