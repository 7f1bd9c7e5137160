/*
 * Drives the cross-promotion pages (the tile, the menu ad, the exit pop-up and the fitting of a
 * picture into its frame) and checks what they show, store, open and log. A test boots a world,
 * puts pictures and links straight into AdManager's fields, then calls a page's methods or presses
 * a key and lets frames run. Pages are reached through static instances, so boot() has to come
 * first. The fixture is itself a world; table-driven tests build a new one for each case, so that
 * a stored index or a once-per-run flag cannot carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdsWorld.h"
#include "ads/ExitPopUp.h"
#include "ads/HouseAdOverlay.h"
#include "ads/MenuAdPage.h"
#include "ads/OtherGameController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/app/AppInfo.h"

namespace {

using ads_testing::AdsWorld;
using testing::ElementsAre;
using Page = AdManager::PageType;

// Four bytes a pixel, each 200, so the default 4 by 2 picture takes 32 bytes. Each call makes a
// new texture, which lets a test tell pictures apart by pointer.
std::shared_ptr<engine::Texture> picture(int width = 4, int height = 2) {
    return std::make_shared<engine::Texture>(width, height,
                                             std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200));
}

// Tests call boot() themselves; those that build their own worlds leave this one unbooted.
class CrossPromotionTest : public testing::Test, public AdsWorld {
protected:
    // Dereferenced without a check, so the pages must already have been built by boot().
    engine::GameObject& tile() { return *world->engine().find("AdManager/Pages/Tile"); }
    OtherGameController& tileController() { return *tile().getComponent<OtherGameController>(); }
    // Shows the tile as a page showing it would, and says whether it stayed.
    bool showTile() {
        // Switching off first makes the next call a real activation even if the tile is already
        // up. The tile may hide itself while it is being activated, hence the state is read back
        // at the end.
        tile().setActive(false);
        tile().setActive(true);
        return tile().activeSelf();
    }
    // Fills three parallel lists in which entry i of each belongs to the same game. The stored
    // LastShownMGIndex is left alone, so the next showing goes on from it.
    void promote(int games) {
        AdManager& m = manager();
        m.MgImgList.clear();
        m.MgImgLinkList.clear();
        m.MgLinkToList.clear();
        for (int i = 0; i < games; ++i) {
            m.MgImgList.push_back(picture());
            m.MgImgLinkList.push_back("https://img.example/" + std::to_string(i) + ".png");
            m.MgLinkToList.push_back("market://details?id=game" + std::to_string(i));
        }
    }
    void pressBack() {
        engine::ScriptedInput(world->engine().input()).pressKey(engine::Key::Back);
        world->frames(2);
    }
    bool withAdShown() { return ExitPopUp::instance->PopUp_WithAd->activeSelf(); }
    bool noAdShown() { return ExitPopUp::instance->PopUp_NoAd->activeSelf(); }
};

TEST_F(CrossPromotionTest, TheTileRotatesThroughThePromotedGamesAcrossShowings) {
    boot();
    promote(3);
    std::vector<int> shown, stored;
    // Four showings of three games: with nothing stored the first is 0, then come 1 and 2, and the
    // fourth wraps round to 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(showTile());
        shown.push_back(tileController().OtherGameIndex);
        // No game has index -9, so a key that was never written cannot pass for a stored 0.
        stored.push_back(world->store().getInt("LastShownMGIndex", -9));
    }
    EXPECT_THAT(shown, ElementsAre(0, 1, 2, 0));
    EXPECT_THAT(stored, ElementsAre(0, 1, 2, 0));
    EXPECT_EQ(tileController().OtherGameImage->texture, manager().MgImgList[0]);
    EXPECT_TRUE(log.contains("------- OtherGameController MgImgList count=3"));
}

TEST_F(CrossPromotionTest, TheTileStartsAgainOrHidesWhenTheListDoesNotServe) {
    struct Case {
        const char* what;
        int games;
        int storedBefore;
        int missingPicture;  // index whose picture has not arrived, or -1
        bool shown;
        int storedAfter;
    };
    // After a stored 5 the next place would be 6, beyond two games, so the tile starts again at 0.
    // After a stored 0 the next is 1, whose picture is null: the tile hides, yet 1 is stored all
    // the same. With no games the stored 1 stays untouched.
    const Case cases[] = {
        {"a shorter list than the stored place", 2, 5, -1, true, 0},
        {"the next picture has not arrived", 3, 0, 1, false, 1},
        {"no promoted games", 0, 1, -1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w;
        w.boot();
        // Has to be written before the activation below, which reads this place and stores the
        // next one.
        w.world->store().setInt("LastShownMGIndex", c.storedBefore);
        AdManager& m = w.manager();
        for (int i = 0; i < c.games; ++i) {
            // A null entry keeps the three lists equally long while a picture is still on its way.
            m.MgImgList.push_back(i == c.missingPicture ? nullptr : picture());
            m.MgImgLinkList.push_back("https://img.example/x.png");
            m.MgLinkToList.push_back("https://store.example/x");
        }
        engine::GameObject& t = *w.world->engine().find("AdManager/Pages/Tile");
        t.setActive(true);
        EXPECT_EQ(t.activeSelf(), c.shown);
        EXPECT_EQ(w.world->store().getInt("LastShownMGIndex", -9), c.storedAfter);
    }
}

TEST_F(CrossPromotionTest, TappingTheTileOpensItsGamesLinkAndClosesIt) {
    boot();
    promote(2);
    showTile();
    // The second showing moves on to index 1, so the tap must open game 1's link and not the first
    // one.
    showTile();
    tileController().MGBtnClick();
    EXPECT_THAT(links.opened(), ElementsAre("market://details?id=game1"));
    EXPECT_FALSE(tile().activeSelf());
    EXPECT_TRUE(log.contains("MGBtnClick url=market://details?id=game1"));
}

TEST_F(CrossPromotionTest, TheMenuAdOpensOnceAfterItsDelayWithItsCloseControlLate) {
    boot();
    AdManager& m = manager();
    m.IsMenuAdOn = 1;
    m.MenuAdTexture = picture();
    m.MenuAdLinkTo = "https://games.example/next";
    MenuAdPage& page = *MenuAdPage::instance;
    EXPECT_FALSE(page.gameObject().activeSelf());
    // The request only starts a delay of about one second: the page is still closed after 0.9 s
    // and open after 1.1 s. IsMenuAdShown is set at once, before the page is up.
    m.RunActions(Page::Menu, 1, 0);
    EXPECT_TRUE(m.IsMenuAdShown);
    world->seconds(0.9);
    EXPECT_FALSE(page.gameObject().activeSelf());
    world->seconds(0.2);
    ASSERT_TRUE(page.gameObject().activeSelf());
    world->seconds(1.2);
    EXPECT_NEAR(page.MenuAdImg->color.a, 1.0f, 1e-4f);          // faded in over 1 s
    EXPECT_EQ(page.CloseBtn->transform().localScale().x, 0.0f);  // still waiting
    world->seconds(2.0);
    // More than 3 s after the page opened, the control has grown from scale 0 to nearly its full
    // size; the tolerance allows for the tail of the animation.
    EXPECT_NEAR(page.CloseBtn->transform().localScale().x, 1.0f, 0.05f);

    page.Close();
    // Switch and picture are still set and 1.5 s outlasts the delay, so only the earlier showing
    // can keep the page closed.
    m.RunActions(Page::Menu, 1, 0);
    world->seconds(1.5);
    EXPECT_FALSE(page.gameObject().activeSelf());  // once per run
}

TEST_F(CrossPromotionTest, TheMenuAdNeedsItsSwitchAndItsPicture) {
    struct Case {
        int on;
        bool picture;
        bool opens;
    };
    // Switch alone, picture alone, then both. The wait of 1.2 s below is longer than the ad's
    // delay, so a closed page means a refusal and not a late opening.
    for (const Case c : {Case{1, false, false}, Case{0, true, false}, Case{1, true, true}}) {
        AdsWorld w;
        w.boot();
        w.manager().IsMenuAdOn = c.on;
        if (c.picture) w.manager().MenuAdTexture = picture();
        w.manager().RunActions(Page::Menu, 1, 0);
        w.world->seconds(1.2);
        EXPECT_EQ(MenuAdPage::instance->gameObject().activeSelf(), c.opens) << c.on << c.picture;
        // Forcing the banner away goes with an ad that really opens; a refused one must leave the
        // banner alone.
        EXPECT_EQ(w.manager().IsForceHideBannerAd, c.opens);
    }
}

TEST_F(CrossPromotionTest, TappingTheMenuAdOpensItsLinkAndClosesTheCloseControlOnlyCloses) {
    for (bool tapTheAd : {true, false}) {
        AdsWorld w;
        w.boot();
        w.manager().MenuAdLinkTo = "https://games.example/next";
        // Goes straight to the page without RunActions, so the switch, the picture and the delay
        // play no part here.
        MenuAdPage::instance->showMenuAd();
        if (tapTheAd) MenuAdPage::instance->MenuAdClick();
        else MenuAdPage::instance->Close();
        EXPECT_FALSE(MenuAdPage::instance->gameObject().activeSelf());
        EXPECT_EQ(w.links.opened().size(), tapTheAd ? 1u : 0u);
        EXPECT_EQ(w.log.contains("MenuAdLink=https://games.example/next"), tapTheAd);
    }
}

TEST_F(CrossPromotionTest, TheBackKeyOpensAndClosesTheExitPopUpChoosingItsVariantAtEachOpening) {
    boot();
    pressBack();
    EXPECT_TRUE(noAdShown());
    EXPECT_FALSE(withAdShown());
    // Being active is not enough: the variant must also sit at its parent's origin.
    EXPECT_EQ(ExitPopUp::instance->PopUp_NoAd->transform().localPosition(), glm::vec3(0.0f));
    pressBack();
    EXPECT_FALSE(noAdShown());
    EXPECT_FALSE(ExitPopUp::instance->isNativeExtiOpened);

    manager().ExitAdTexture = picture();  // arrives while closed: used from the next opening
    pressBack();
    EXPECT_TRUE(withAdShown());
    EXPECT_FALSE(noAdShown());
    // NoClick closes the pop-up as the Back key does, and the next Back press opens it again.
    ExitPopUp::instance->NoClick();
    EXPECT_FALSE(withAdShown());
    pressBack();
    EXPECT_TRUE(withAdShown());
    EXPECT_EQ(ExitPopUp::instance->PopUp_WithAd->transform().localPosition(), glm::vec3(0.0f));

    EXPECT_FALSE(platform::quitRequested());
    ExitPopUp::instance->YesClick();
    EXPECT_TRUE(platform::quitRequested());
    // The request is kept by the platform layer and not by this world, so it is cleared before
    // another test in the same process can find it.
    platform::clearQuitRequest();
}

TEST_F(CrossPromotionTest, TheExitPictureIsTakenOnlyWithAdsOnAndItsLinkOnlyWhenThereIsOne) {
    boot();
    AdManager& m = manager();
    m.ExitAdTexture = picture();
    m.IsAdsOn = 0;
    // With ads off the waiting picture is not taken and the image keeps its null texture; the same
    // call takes it once IsAdsOn is 1.
    ExitPopUp::instance->SetExitAdTexture();
    EXPECT_EQ(ExitPopUp::instance->ExitAdImg->texture, nullptr);
    m.IsAdsOn = 1;
    ExitPopUp::instance->SetExitAdTexture();
    EXPECT_EQ(ExitPopUp::instance->ExitAdImg->texture, m.ExitAdTexture);

    ExitPopUp::instance->ExitAdClick();
    EXPECT_TRUE(links.opened().empty());
    m.ExitAdLinkTo = "javascript:alert(1)";  // what a document may say is not what gets opened
    ExitPopUp::instance->ExitAdClick();
    EXPECT_TRUE(links.opened().empty());
    EXPECT_TRUE(log.contains("not opening 'javascript:alert(1)': only web and store links are opened"));
    m.ExitAdLinkTo = "https://games.example/exit";
    ExitPopUp::instance->ExitAdClick();
    // The list holds everything opened since boot, so it also confirms that the two earlier clicks
    // added nothing.
    EXPECT_THAT(links.opened(), ElementsAre("https://games.example/exit"));
    EXPECT_TRUE(log.contains("ExitadLink=https://games.example/exit"));
}

}  // namespace

namespace {

TEST(PromotionPictureTest, APictureFillsItsFrameFromItsMiddleWithoutStretching) {
    ads_testing::AdsWorld w;
    w.boot();
    engine::GameObject& frame = w.world->engine().createObject("Frame");
    auto& rect = frame.addComponent<engine::ui::RectTransform>();
    rect.size = {300.0f, 500.0f};  // the interstitial's shape
    engine::GameObject& inner = w.world->engine().createObject("Picture", &frame);
    inner.addComponent<engine::ui::RectTransform>().stretch();
    auto& image = inner.addComponent<engine::ui::RawImage>();
    struct Case {
        int width, height;
        glm::vec4 uv;
    };
    // uv is the shown part as x, y, width and height. For 600 by 500 in the 300 by 500 frame, the
    // shapes are 1.2 and 0.6, so 0.6 / 1.2 = 0.5 of the width shows, starting at (1 - 0.5) / 2 =
    // 0.25.
    const Case cases[] = {
        {300, 500, {0.0f, 0.0f, 1.0f, 1.0f}},   // the frame's shape: all of it
        {600, 500, {0.25f, 0.0f, 0.5f, 1.0f}},  // wider: the middle half across
        {300, 1000, {0.0f, 0.25f, 1.0f, 0.5f}}, // taller: the middle half down
    };
    for (const Case& c : cases) {
        auto picture = std::make_shared<engine::Texture>(c.width, c.height,
                                                         std::vector<uint8_t>(static_cast<size_t>(c.width * c.height * 4), 255));
        HouseAdOverlay::showPicture(image, picture);
        EXPECT_EQ(image.texture, picture);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(image.uvRect[k], c.uv[k], 1e-5f) << c.width << "x" << c.height << " [" << k << "]";
    }
    // A null picture has to clear the image, or the last case's texture would stay on show.
    HouseAdOverlay::showPicture(image, nullptr);
    EXPECT_EQ(image.texture, nullptr);
}

}  // namespace
