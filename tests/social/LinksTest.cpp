/*
 * Presses the game's link buttons and checks which address reaches the program runner. The real
 * URL opener stays in place, while the runner, the clipboard writer and the share sheet are
 * replaced by recorders that the tests read back. With a runner status of 0 the link counts as
 * opened and no toast shows; with -1 or 3 the address is offered to the clipboard and shown in a
 * toast. The replaced parts are put back when a test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <utility>

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/process/RunProgram.h"
#include "platform/share/Clipboard.h"
#include "platform/share/ShareSheet.h"
#include "platform/url/UrlOpener.h"
#include "rewards/RewardsFixture.h"
#include "screens/ToastHandler.h"
#include "social/RatePage.h"
#include "social/SocialBtnsController.h"

// The links the game's buttons open, through the desktop's real opener: what reaches the
// program it runs, and what the player is left with when nothing opens the link.

namespace {

using testing_support::RewardsFixture;

// Holds the recorders' data as members because the installed lambdas capture this. They read
// runnerStatus and clipboardWorks at the time of the call, so a test can change the outcome
// midway.
class LinksTest : public testing::Test {
protected:
    LinksTest()
        : fixture({"scenes/game/RatePage.json", "scenes/game/SharePage.json", "scenes/game/menu/SocialPanel.json"},
                  nullptr, R"({"type": "CallbacksController"}, {"type": "ShareSheetHandler"})") {
        fixture.world().settings().set("app_id", "org.example.pins");
        previousOpener_ = platform::setUrlOpener(nullptr);  // the system's own opener
        previousRunner_ = platform::setProgramRunner([this](const std::vector<std::string>& argv, bool) {
            runs.push_back(argv);
            return runnerStatus;
        });
        // The text is kept before the result is returned, so a clipboard that reports failure
        // still shows what it was offered.
        previousClipboard_ = platform::setClipboardWriter([this](const std::string& text) {
            clipboard = text;
            return clipboardWorks;
        });
        auto sheet = std::make_unique<platform::RecordingShareSheet>();
        // Taken before the move, since ownership of the sheet passes to the platform; the pointer
        // is for use only while this sheet stays installed.
        share = sheet.get();
        previousSheet_ = platform::setShareSheet(std::move(sheet));
        useStoreHost("");
    }
    // The body runs before the members are destroyed, so the lambdas that capture this are
    // uninstalled while runs and clipboard still exist.
    ~LinksTest() override {
        platform::setShareSheet(std::move(previousSheet_));
        platform::setClipboardWriter(std::move(previousClipboard_));
        platform::setProgramRunner(std::move(previousRunner_));
        platform::setUrlOpener(std::move(previousOpener_));
        platform::setStoreWebHost("");
    }
    // As the game takes the setting: the shared link reads it, the opener is handed it at start.
    void useStoreHost(const std::string& host) {
        fixture.world().settings().set("store_web_host", host);
        platform::setStoreWebHost(host);
    }
    // The one address the last button handed to the opener.
    std::string lastOpened() {
        // The texts in brackets match no expected address, so a press that ran nothing fails the
        // comparison instead of reading from an empty list.
        if (runs.empty()) return "(nothing run)";
        const std::vector<std::string>& argv = runs.back();
        EXPECT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv.front(), "xdg-open");
        return argv.size() == 2 ? argv[1] : "(bad arguments)";
    }
    std::string toast() {
        ToastHandler* t = ToastHandler::Instance;
        return t && t->gameObject().activeSelf() ? t->ToastTxt->text : std::string();
    }
    // The toast's first line, then the address it shows, put back together from its lines (an
    // address is broken into lines short enough to read on the strip).
    std::pair<std::string, std::string> toastLink() {
        const std::string text = toast();
        const size_t first = text.find('\n');
        if (first == std::string::npos) return {text, ""};
        std::string address;
        size_t start = first + 1;
        while (start <= text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            EXPECT_LE(end - start, 30u) << text;
            address += text.substr(start, end - start);
            start = end + 1;
        }
        return {text.substr(0, first + 1), address};
    }
    void rateInStore() {
        RatePage::instance->Open();
        RatePage::instance->StarClick(5);
        RatePage::instance->RateClick();
    }
    std::string bundledPrivacyPage() {
        const auto file = fixture.world().engine().assetsDir() / "privacy/privacy-policy.html";
        return "file://" + std::filesystem::absolute(file).lexically_normal().string();
    }

    RewardsFixture fixture;
    std::vector<std::vector<std::string>> runs;
    // What the replaced runner returns: 0 stands for an opened link.
    int runnerStatus = 0;
    std::string clipboard;
    bool clipboardWorks = true;
    platform::RecordingShareSheet* share = nullptr;

private:
    std::unique_ptr<platform::UrlOpener> previousOpener_;
    platform::ProgramRunner previousRunner_;
    platform::ClipboardWriter previousClipboard_;
    std::unique_ptr<platform::ShareSheet> previousSheet_;
};

TEST_F(LinksTest, EveryButtonOpensOneAddressAndStoreLinksFollowOneRule) {
    struct Case {
        const char* button;
        std::function<void()> press;
        std::string withDefaults, withHost;  // the host: "https://store.example/"
    };
    const std::string app = "/store/apps/details?id=org.example.pins";
    const Case cases[] = {
        {"rate in store", [&] { rateInStore(); }, "https://play.google.com" + app, "https://store.example" + app},
        {"promotion tile", [&] { platform::urlOpener().open("market://details?id=org.example.other"); },
         "https://play.google.com/store/apps/details?id=org.example.other",
         "https://store.example/store/apps/details?id=org.example.other"},
        {"more games", [&] { fixture.manager().ShowMoreGames(); },
         "https://play.google.com/store/apps/developer?id=Dravolin",
         "https://store.example/store/apps/developer?id=Dravolin"},
        {"follow", [&] { SocialBtnsController::instance->FacebookBtnClick(); },
         "https://www.facebook.com/quenzosolutions/", "https://www.facebook.com/quenzosolutions/"},
        {"privacy", [&] { fixture.manager().PrivayPolicyClick(); }, bundledPrivacyPage(), bundledPrivacyPage()},
    };
    for (const char* host : {"", "https://store.example/"}) {
        useStoreHost(host);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " with store host '" + host + "'");
            // Emptied before the press, so a size of 1 proves that this button ran exactly one
            // program.
            runs.clear();
            c.press();
            ASSERT_EQ(runs.size(), 1u);
            // The first character of host is the terminating zero when no host is set, which
            // selects withDefaults. The host is given with a trailing slash, yet the expected
            // addresses have a single slash before "store".
            EXPECT_EQ(lastOpened(), *host ? c.withHost : c.withDefaults);
            EXPECT_EQ(toast(), "");  // opened: nothing to tell the player
        }
        // The shared message carries the very address the rating opens.
        SharePage::instance->Open();
        SharePage::instance->ShareClick();
        // The rating comes after the share, so lastOpened() returns the store address to compare
        // with the text already recorded by the sheet.
        rateInStore();
        EXPECT_EQ(share->lastText, "All New Exciting Game\n" + lastOpened()) << host;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(bundledPrivacyPage().substr(7)));
}

TEST_F(LinksTest, APrivacyAddressThatIsSetIsOpenedInsteadOfTheBundledPage) {
    fixture.world().settings().set("privacy_policy_url", "https://games.example/privacy");
    fixture.manager().PrivayPolicyClick();
    EXPECT_EQ(lastOpened(), "https://games.example/privacy");
}

TEST_F(LinksTest, ALinkNothingOpensIsShownInAToastAndPutOnTheClipboard) {
    struct Case {
        const char* what;
        int status;  // of the opener: -1 when it could not be started
        bool clipboard;
        const char* toastStart;
    };
    const Case cases[] = {
        {"no opener", -1, true, "Link copied, open it in a browser:\n"},
        {"the opener fails", 3, true, "Link copied, open it in a browser:\n"},
        {"no opener and no clipboard", -1, false, "Open it in a browser:\n"},
    };
    const std::string address = "https://play.google.com/store/apps/details?id=org.example.pins";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runnerStatus = c.status;
        clipboardWorks = c.clipboard;
        clipboard.clear();
        // A toast left from the previous case would otherwise still be up and could be taken for
        // this one's.
        ToastHandler::Instance->Hide();
        rateInStore();
        EXPECT_EQ(clipboard, address);  // offered to the clipboard either way
        EXPECT_EQ(toastLink(), std::make_pair(std::string(c.toastStart), address));
    }

    // A follow still pays when its page could not be opened, and says where the page is.
    runnerStatus = -1;
    clipboardWorks = true;
    // Measured here rather than assumed to be zero, because this fixture does not reset the coins.
    // The reward of 100 arrives two seconds after the click, so 2.1 seconds is enough.
    const int before = fixture.coins();
    SocialBtnsController::instance->FacebookBtnClick();
    EXPECT_EQ(toastLink(), std::make_pair(std::string("Link copied, open it in a browser:\n"),
                                          std::string("https://www.facebook.com/quenzosolutions/")));
    fixture.world().seconds(2.1);
    EXPECT_EQ(fixture.coins(), before + 100);
}

TEST_F(LinksTest, ALinkRefusedAsUnsafeRunsNothingAndShowsNothing) {
    // Refusal differs from a failed open: the runner is not reached, and there is no fallback to
    // the toast or the clipboard. The third address has an accepted scheme but contains a line
    // break.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://games.example/\n--flag"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(platform::urlOpener().open(url));
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(toast(), "");
        EXPECT_EQ(clipboard, "");
    }
}

}  // namespace
