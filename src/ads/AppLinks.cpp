#include "ads/AppLinks.h"

#include "engine/core/Engine.h"
#include "platform/app/AppInfo.h"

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

std::string identifierSetting() {
    const std::string id = engine::Engine::exists() ? engine::Engine::current().settings().get("app_id") : std::string();
    return id.empty() ? platform::AppInfo{}.identifier : id;
}

}  // namespace

std::string applicationIdentifier() { return identifierSetting(); }
std::string productName() { return platform::AppInfo{}.productName; }

std::string storeAppLink() { return "market://details?id=" + applicationIdentifier(); }
std::string storeWebLink() {
    return setting("store_web_host", "https://play.google.com") + "/store/apps/details?id=" + applicationIdentifier();
}
std::string developerPage() {
    return setting("store_web_host", "https://play.google.com") + "/store/apps/developer?id=Dravolin";
}

std::string youtubeChannel() { return setting("youtube_host", "https://www.youtube.com") + "/user/mirtane/feed"; }
std::string twitterPage() { return setting("twitter_host", "https://twitter.com") + "/quenzogames"; }
std::string facebookPage() { return setting("facebook_host", "https://www.facebook.com") + "/quenzosolutions/"; }
std::string instagramPage() {
    return setting("instagram_host", "https://www.instagram.com") + "/quenzogamesofficial/";
}

}  // namespace app_links
