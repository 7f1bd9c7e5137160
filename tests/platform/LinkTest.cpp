/*
 * Checks two pure functions on links: one decides whether a link may be opened, the other turns a
 * store link into a web address.
 */
#include <gtest/gtest.h>

#include "platform/url/UrlOpener.h"

namespace {

// The scheme is matched without regard to case, and a web link needs a host right after the
// slashes. User names, spaces and line breaks are refused.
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

TEST(LinkTest, OnTheDesktopAStoreLinkBecomesTheStoresWebPage) {
    EXPECT_EQ(platform::storeWebAddress("market://details?id=com.example.game", "store.example"),
              "https://store.example/store/apps/details?id=com.example.game");
    EXPECT_EQ(platform::storeWebAddress("market://details?id=x", ""), "");
    // A link that is not a store link comes back unchanged.
    EXPECT_EQ(platform::storeWebAddress("https://games.example/", "store.example"), "https://games.example/");
}

}  // namespace
