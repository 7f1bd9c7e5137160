/*
 * Runs tables of links through two functions of the platform layer and compares what they return.
 * One decides whether a link may be opened, the other turns a store link into a web address.
 */
#include <gtest/gtest.h>

#include "platform/url/UrlOpener.h"

namespace {

TEST(LinkTest, OnlyWebLinksWithAHostAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://games.example/next", true},
        {"HTTP://games.example", true},
        {"market://details?id=com.example.game", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://user@evil.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"market://", false},
        {"https://games.example/a b", false},
        {"https://games.example/\n--flag", false},
        {"", false},
        {"games.example", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::isOpenableLink(c.url), c.opened) << c.url;
}

TEST(LinkTest, OnTheDesktopAStoreLinkBecomesTheStoresWebPageOnTheHostSet) {
    struct Case {
        const char* url;
        const char* host;
        const char* address;
    };
    // A bare host gets https, one given with a scheme keeps it, and trailing slashes are dropped
    // so the path does not start with two. A web link passes unchanged, whatever the host.
    const Case cases[] = {
        {"market://details?id=com.example.game", "store.example",
         "https://store.example/store/apps/details?id=com.example.game"},
        {"market://details?id=x", "https://store.example/", "https://store.example/store/apps/details?id=x"},
        {"market://details?id=x", "store.example//", "https://store.example/store/apps/details?id=x"},
        {"market://details?id=x", "http://127.0.0.1:8089", "http://127.0.0.1:8089/store/apps/details?id=x"},
        {"market://details?id=x", "", "https://play.google.com/store/apps/details?id=x"},  // the public store
        {"MARKET://details?id=x", "", "https://play.google.com/store/apps/details?id=x"},
        {"https://games.example/", "store.example", "https://games.example/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::storeWebAddress(c.url, c.host), c.address) << c.url << " on '" << c.host << "'";
}

}  // namespace
