/*
 * Drives the rating pop-up, the share page, the follow panel and the manager's calls that open
 * them, and checks stored flags, coins and opened links. Links are read from the fixture as the
 * game hands them over, so a rating shows up as a market: address. The handlers keep their state
 * in preferences such as IsRated and FacebookUsed, so the tests set these before starting or
 * showing the object that reads them. Share messages end in a recording sheet, and plugin calls in
 * either the desktop plugin or a recording one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "session/DesktopSharePlugin.h"
#include "platform/share/SharePlugin.h"
#include "platform/share/ShareSheet.h"
#include "rewards/RewardsFixture.h"
#include "screens/ToastHandler.h"
#include "social/RatePage.h"
#include "social/SocialBtnsController.h"

namespace {

using testing_support::RewardsFixture;

// Loads the rating, share and social scenes together with the two handlers they are tested with,
// and swaps in a recording share sheet for the length of a test.
class SocialTest : public testing::Test {
protected:
    SocialTest()
        : fixture({"scenes/game/RatePage.json", "scenes/game/SharePage.json", "scenes/game/menu/SocialPanel.json"},
                  nullptr, R"({"type": "CallbacksController"}, {"type": "ShareSheetHandler"})") {
        auto sheet = std::make_unique<platform::RecordingShareSheet>();
        share = sheet.get();
        previousSheet = platform::setShareSheet(std::move(sheet));
        // Tests here compare the balance with fixed numbers such as 100 and 200, so it has to
        // start at zero.
        StaticVariables::StoreCoins(0);
    }
    ~SocialTest() override { platform::setShareSheet(std::move(previousSheet)); }

    RatePage& rate() { return *RatePage::instance; }
    SocialBtnsController& social() { return *SocialBtnsController::instance; }
    // One entry for each star in order, so three lit stars read {true, true, true, false, false}.
    std::vector<bool> starsLit() {
        std::vector<bool> lit;
        for (const auto& s : rate().FillStars) lit.push_back(s->activeSelf());
        return lit;
    }
    // Which follow button shows: "Facebook", ..., or "" for none.
    std::string shownButton() {
        // Names are joined rather than returned at the first match, so two buttons showing at once
        // give "FacebookYoutube" and fail the comparison with a single name.
        std::string shown;
        const std::pair<const char*, engine::Ref<engine::GameObject>> buttons[] = {
            {"Facebook", social().FacebookBtn}, {"Youtube", social().YoutubeBtn},
            {"Twitter", social().TwitterBtn}, {"Instagram", social().InstagramBtn}};
        for (const auto& [name, button] : buttons)
            if (button->activeSelf()) shown += name;
        return shown;
    }
    // A button with a rate handler, started in this scene.
    engine::ui::Button& rateButton() {
        engine::GameObject& object = fixture.world().engine().createObject("RateButton");
        auto& button = object.addComponent<engine::ui::Button>();
        object.addComponent<RateBtnHandler>();
        // The handler needs a frame to start, and the tests rely on it having looked at IsRated by
        // then. Set the preference before calling this.
        fixture.world().frames(1);
        return button;
    }

    RewardsFixture fixture;
    platform::RecordingShareSheet* share = nullptr;
    std::unique_ptr<platform::ShareSheet> previousSheet;
};

TEST_F(SocialTest, FourStarsOrMoreGoToTheStoreAndFewerEndWithThanks) {
    struct Case {
        int stars;
        bool store;
    };
    // The limit lies between 3 and 4: three stars show the thank-you button and four show the
    // store button. Opening the page before each case clears the stars of the last one.
    for (const Case& c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        rate().Open();
        rate().StarClick(c.stars);
        EXPECT_EQ(rate().RateBtn->activeSelf(), c.store) << c.stars;
        EXPECT_EQ(rate().ThankYouBtn->activeSelf(), !c.store) << c.stars;
        std::vector<bool> lit(5, false);
        for (int i = 0; i < c.stars; ++i) lit[static_cast<size_t>(i)] = true;
        EXPECT_EQ(starsLit(), lit);
    }
    // Fewer stars after more leave the others lit; only opening puts them out.
    rate().StarClick(2);
    EXPECT_EQ(starsLit(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_TRUE(rate().ThankYouBtn->activeSelf());
    rate().Open();
    EXPECT_EQ(starsLit(), (std::vector<bool>(5, false)));
}

TEST_F(SocialTest, EitherWayOfFinishingCountsAsRatedAndOnlyTheStoreButtonOpensTheStore) {
    fixture.world().settings().set("app_id", "org.example.pins");
    for (bool toStore : {false, true}) {
        // Put back in each round, because the first round leaves it "true" and the new button
        // would then start disabled.
        engine::prefs::setString("IsRated", "false");
        engine::ui::Button& listening = rateButton();
        EXPECT_TRUE(listening.interactable);
        rate().Open();
        if (toStore) rate().RateClick();
        else rate().ThankYouClick();
        EXPECT_EQ(engine::prefs::getString("IsRated", ""), "true");
        EXPECT_FALSE(rate().gameObject().activeSelf());
        EXPECT_FALSE(listening.interactable);  // at once, through the event
        // The list of links grows through the whole test, so the thank-you round has to come
        // first: 0 links after it, then 1 after the store round.
        EXPECT_EQ(fixture.openedLinks().size(), toStore ? 1u : 0u);
    }
    EXPECT_EQ(fixture.openedLinks().back(), "market://details?id=org.example.pins");
}

TEST_F(SocialTest, ARateButtonStartedAfterRatingNeverOpensThePopUp) {
    engine::prefs::setString("IsRated", "true");
    engine::ui::Button& button = rateButton();
    EXPECT_FALSE(button.interactable);
    button.click();
    EXPECT_FALSE(rate().gameObject().activeSelf());

    // Changing the preference alone is not relied on to revive the first button; a second one is
    // started so that its handler reads the new value.
    engine::prefs::setString("IsRated", "false");
    engine::ui::Button& fresh = rateButton();
    fresh.click();
    EXPECT_TRUE(rate().gameObject().activeSelf());
}

TEST_F(SocialTest, SharingMarksTheShareClosesAtOnceAndSendsTheStoreLink) {
    fixture.world().settings().set("app_id", "org.example.pins");
    // The host ends in a slash and the expected link has only one slash after it, so the joining
    // must not double it.
    fixture.world().settings().set("store_web_host", "https://store.example/");
    SharePage::instance->Open();
    SharePage::instance->ShareClick();
    EXPECT_EQ(engine::prefs::getString("IsFBShared", ""), "true");
    EXPECT_FALSE(SharePage::instance->gameObject().activeSelf());
    EXPECT_EQ(share->calls, 1);
    EXPECT_EQ(share->lastTitle, "Pinflow");
    EXPECT_EQ(share->lastText, "All New Exciting Game\nhttps://store.example/store/apps/details?id=org.example.pins");
    EXPECT_EQ(ShareSheetHandler::Instance->appUrl, "https://store.example/store/apps/details?id=org.example.pins");
    EXPECT_EQ(fixture.coins(), 0);  // sharing pays nothing

    // On the desktop the message goes to the clipboard, and a toast says so.
    share->result = platform::ShareSheet::Result::Copied;
    fixture.manager().FacebookShare(100);
    EXPECT_TRUE(ToastHandler::Instance->gameObject().activeSelf());
    EXPECT_EQ(ToastHandler::Instance->ToastTxt->text, "Link copied: paste it to share the game");
    EXPECT_EQ(fixture.coins(), 0);
}

TEST_F(SocialTest, TheFollowPanelRotatesThroughThePlatformsNotYetFollowed) {
    struct Case {
        std::vector<const char*> followed;
        int stored;
        const char* shown;
        int storedAfter;
    };
    // The stored number is where the search starts, counting Facebook as 0 and Instagram as 3, and
    // the number saved is one past the platform shown. From 0 with Facebook and Youtube followed,
    // the search skips to Twitter at 2 and saves 3. From 3 with Instagram followed, it wraps round
    // to Facebook and saves 1. Stored values of 4 and 7 also start again at Facebook. When all
    // four are followed nothing shows and the stored 2 stays.
    for (const Case& c : {Case{{}, 0, "Facebook", 1}, Case{{}, 1, "Youtube", 2}, Case{{}, 3, "Instagram", 4},
                          Case{{}, 4, "Facebook", 1}, Case{{}, 7, "Facebook", 1},
                          Case{{"FacebookUsed", "YoutubeUsed"}, 0, "Twitter", 3},
                          Case{{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, 2, "", 2},
                          Case{{"InstagramUsed"}, 3, "Facebook", 1}}) {
        for (const char* key : {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"})
            engine::prefs::setString(key, "false");
        for (const char* key : c.followed) engine::prefs::setString(key, "true");
        engine::prefs::setInt(SocialBtnsController::kPositionKey, c.stored);
        // Switched off first so that switching it on is a real change; the flags and the position
        // must already be set, as they are read on showing.
        social().gameObject().setActive(false);
        social().gameObject().setActive(true);  // every showing moves the rotation on
        EXPECT_EQ(shownButton(), c.shown) << "stored " << c.stored;
        EXPECT_EQ(engine::prefs::getInt(SocialBtnsController::kPositionKey, -1), c.storedAfter) << "stored " << c.stored;
    }
}

TEST_F(SocialTest, AFollowOpensThePageShowsTheNextPlatformAndPaysTwoSecondsLater) {
    ASSERT_EQ(shownButton(), "Facebook");
    EXPECT_EQ(social().FBCoinsTxt->text, "100");
    social().FacebookBtnClick();
    // The panel moves on and the follow is recorded at the click; only the coins wait.
    EXPECT_EQ(shownButton(), "Youtube");
    EXPECT_EQ(engine::prefs::getString("FacebookUsed", ""), "true");
    EXPECT_EQ(fixture.openedLinks(), std::vector<std::string>{"https://www.facebook.com/quenzosolutions/"});
    // The two waits stand on either side of the two-second delay: nothing is paid at 1.9 seconds
    // and the 100 is there at 2.1.
    fixture.world().seconds(1.9);
    EXPECT_EQ(fixture.coins(), 0);
    fixture.world().seconds(0.2);
    EXPECT_EQ(fixture.coins(), 100);

    // No reward, no credit; the page still opens and counts as followed.
    social().YoutubeRewardCoins = 0;
    social().YoutubeBtnClick();
    fixture.world().seconds(3.0);
    EXPECT_EQ(fixture.coins(), 100);
    EXPECT_EQ(engine::prefs::getString("YoutubeUsed", ""), "true");
    EXPECT_EQ(fixture.openedLinks().back(), "https://www.youtube.com/user/mirtane/feed");
    EXPECT_EQ(shownButton(), "Twitter");

    // A follow pays every time it is made, even for a platform already followed.
    fixture.manager().TwitterFollow(50);
    fixture.manager().TwitterFollow(50);
    fixture.world().seconds(2.1);
    EXPECT_EQ(fixture.coins(), 200);
}

TEST_F(SocialTest, TheManagersOpenersReachTheirPagesAndLinks) {
    fixture.world().settings().set("store_web_host", "store.example");  // a bare host name
    struct Case {
        const char* what;
        std::function<void()> call;
        std::function<bool()> happened;
    };
    // Cases run in this order on one scene. The panel is hidden before it is shown, so both checks
    // see a change, and the last case expects a single recorded share, which means that opening
    // the share pop-up alone must not share.
    const Case cases[] = {
        {"rate", [&] { fixture.manager().ShowRatePopUp(); }, [&] { return rate().gameObject().activeSelf(); }},
        {"share", [&] { fixture.manager().ShowSharePopUp(); },
         [&] { return SharePage::instance->gameObject().activeSelf(); }},
        {"hide social", [&] { fixture.manager().HideSocialBtns(); }, [&] { return !social().gameObject().activeSelf(); }},
        {"show social", [&] { fixture.manager().ShowSocialBtns(); }, [&] { return social().gameObject().activeSelf(); }},
        {"more games", [&] { fixture.manager().ShowMoreGames(); },
         [&] { return fixture.openedLinks().back() == "https://store.example/store/apps/developer?id=Dravolin"; }},
        {"share plugin", [&] { fixture.manager().ShareIT(); }, [&] { return share->calls == 1; }},
    };
    // The desktop plugin passes the share on to the installed sheet, which is why share->calls can
    // be checked for ShareIT.
    platform::setSharePlugin(app::makeDesktopSharePlugin());
    for (const Case& c : cases) {
        c.call();
        EXPECT_TRUE(c.happened()) << c.what;
    }
    platform::setSharePlugin(nullptr);
}

// A plugin that writes down what it is asked and can be missing or fail.
class RecordingSharePlugin final : public platform::SharePlugin {
public:
    // Kept outside the plugin and only referred to by it, so the steps, including the release, can
    // still be read whatever happens to the plugin and its handle. It must outlive both.
    struct Log {
        std::vector<std::string> steps;
        bool classMissing = false, callFails = false;
    };
    explicit RecordingSharePlugin(Log& log) : log_(log) {}
    std::unique_ptr<Handle> open(const std::string& className) override {
        // Noted before the throw, so an attempt on an unknown class still leaves its step.
        log_.steps.push_back("open " + className);
        if (log_.classMissing) throw platform::PluginError("class not found");
        return std::make_unique<RecordingHandle>(log_);
    }

private:
    class RecordingHandle final : public Handle {
    public:
        explicit RecordingHandle(Log& log) : log_(log) {}
        // The destructor writes the step, which makes the moment the caller lets go of the handle
        // visible in the list.
        ~RecordingHandle() override { log_.steps.push_back("release"); }
        void callStatic(const std::string& method, int argument) override {
            log_.steps.push_back(method + " " + std::to_string(argument));
            if (log_.callFails) throw platform::PluginError("the call failed");
        }

    private:
        Log& log_;
    };
    Log& log_;
};

TEST_F(SocialTest, ShareItCallsThePluginReleasesItAndPassesAFailureOn) {
    const std::string open = std::string("open ") + AdManager::kSharePluginClass;
    struct Case {
        const char* what;
        bool classMissing, callFails;
        std::vector<std::string> steps;
    };
    // A failing call must still be followed by "release", because the handle has been opened by
    // then. When the class is not found there is no handle, so the steps end after the open.
    const Case cases[] = {
        {"the plugin shares", false, false, {open, "shareIt 2", "release"}},
        {"the call fails", false, true, {open, "shareIt 2", "release"}},
        {"no such class", true, false, {open}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSharePlugin::Log log{{}, c.classMissing, c.callFails};
        platform::setSharePlugin(std::make_unique<RecordingSharePlugin>(log));
        if (c.classMissing || c.callFails) {
            // The error has to come out of ShareIT itself; swallowing it inside would fail the two
            // failing cases.
            EXPECT_THROW(fixture.manager().ShareIT(), platform::PluginError);
        } else {
            EXPECT_NO_THROW(fixture.manager().ShareIT());
        }
        EXPECT_EQ(log.steps, c.steps);
        // Removed while log is still in scope, since the plugin holds a reference to it. It also
        // leaves no plugin for the check after the loop.
        platform::setSharePlugin(nullptr);
    }
    // With no plugin at all, the call fails with the reason.
    EXPECT_THROW(fixture.manager().ShareIT(), platform::PluginError);
    EXPECT_EQ(share->calls, 0);
}

}  // namespace
