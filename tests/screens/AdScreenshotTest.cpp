#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/ExitPopUp.h"
#include "ads/MenuAdPage.h"
#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "platform/mediation/HouseAdNetwork.h"
#include "rewards/GiftPages.h"
#include "support/Screenshots.h"
#include "support/TestWorld.h"

// Pictures of the house ads and the cross-promotion pages over the real game, drawn off-screen
// and checked by a few pixels, so an overlay that is not really drawn fails.

namespace {

using testing_support::Pixel;
using testing_support::Screenshots;

std::shared_ptr<engine::Texture> solid(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 64 * 64; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return std::make_shared<engine::Texture>(64, 64, std::move(rgba));
}

class AdScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    AdScreenshotTest() : window_(platform::WindowOptions{{kWidth, kHeight}, true, false}) {
        world = std::make_unique<testing_support::TestWorld>();
        world->engine().screen().setSize(kWidth, kHeight);
        renderer = &app::addRenderer(world->engine(), engine::makeGlRenderDevice());
        platform::mediation::HouseAdOptions options;
        options.seed = 1;
        options.videoSeconds = 15.0;
        // The house ads keep game time here, so every picture is the same.
        engine::Engine* engine = &world->engine();
        world->store().setInt(WelcomeGiftPage::kClaimedKey, 1);  // no first-run gift over the menu
        house = &world->useSdk(std::make_unique<platform::mediation::HouseAdNetwork>(
            options, [engine] { return engine->clock().time(); }));
    }
    void bootToMenu() {
        world->engine().scenes().loadSceneNow(0);
        world->seconds(4.5);
        ASSERT_EQ(world->engine().scenes().activeScene()->name(), "Game");
    }
    AdManager& manager() { return *AdManager::instance; }
    // A tap at a pixel counted from the top left, as the pictures are.
    void tap(int x, int y) {
        engine::ScriptedInput(world->engine().input()).tap({static_cast<float>(x), static_cast<float>(kHeight - 1 - y)});
        world->frames(3);
    }

    std::shared_ptr<engine::Texture> shoot(const char* name) {
        world->frames(1);
        auto frame = renderer->captureScreen();
        const auto dir = std::filesystem::path(PINFLOW_SCREENSHOT_DIR);
        std::filesystem::create_directories(dir);
        engine::writePng(*frame, dir / name);
        return frame;
    }
    static Pixel at(const engine::Texture& image, int x, int y) { return Screenshots::at(image, x, y); }
    // Pixels in a box (x, y from the top left) close to a colour.
    static int count(const engine::Texture& image, int x0, int y0, int x1, int y1, Pixel want, int slack = 40) {
        return Screenshots::count(image, x0, y0, x1, y1, [&](Pixel p) {
            return std::abs(p.r - want.r) < slack && std::abs(p.g - want.g) < slack && std::abs(p.b - want.b) < slack;
        });
    }
    static constexpr Pixel kYellow{255, 210, 63}, kPurple{59, 36, 112}, kWhite{255, 255, 255};

    testing_support::LinkCapture links;
    platform::GlWindow window_;
    std::unique_ptr<testing_support::TestWorld> world;
    engine::Renderer* renderer = nullptr;
    platform::mediation::HouseAdNetwork* house = nullptr;
};

TEST_F(AdScreenshotTest, TheInterstitialIsADrawnCardAndItsCloseControlComesAfterTheWait) {
    bootToMenu();
    ASSERT_TRUE(house->isInterstitialReady());
    manager().ShowAd();
    world->frames(2);
    const auto early = shoot("interstitial_card.png");
    // The card: yellow frame, purple inside, over the whole middle of the screen.
    EXPECT_GT(count(*early, 70, 560, 470, 700, kPurple), 40000);
    EXPECT_GT(count(*early, 45, 300, 53, 700, kYellow), 2500);
    EXPECT_LT(count(*early, 470, 20, 520, 70, kWhite), 300);  // no close control yet
    world->seconds(3.1);
    const auto later = shoot("interstitial_card_closable.png");
    EXPECT_GT(count(*later, 470, 20, 520, 70, kWhite), 1500);
    // Drawn as the pages are: the card's and the close button's corners are rounded off.
    EXPECT_EQ(count(*later, 45, 105, 52, 112, kYellow), 0);
    EXPECT_EQ(count(*later, 466, 16, 471, 21, kWhite), 0);
    // A tap on the close control (screen y counts up) closes it, and the next one is preloaded.
    tap(495, 45);
    EXPECT_FALSE(house->interstitialShowing());
    world->seconds(1.1);
    EXPECT_TRUE(house->isInterstitialReady());
}

TEST_F(AdScreenshotTest, TheInterstitialShowsAPromotedGamesPicture) {
    bootToMenu();
    manager().MgImgList = {solid(230, 30, 200)};
    manager().MgLinkToList = {"https://games.example/one"};
    manager().ShowAd();
    world->frames(2);
    const auto frame = shoot("interstitial_picture.png");
    EXPECT_GT(count(*frame, 100, 200, 440, 760, {230, 30, 200}), 150000);
    tap(12, 480);  // the dark edge around the picture takes the tap and does nothing
    EXPECT_TRUE(links.opened().empty());
    tap(270, 480);
    EXPECT_EQ(links.opened(), std::vector<std::string>{"https://games.example/one"});
    EXPECT_TRUE(house->interstitialShowing());
}

TEST_F(AdScreenshotTest, TheBannerIsAStripAlongTheBottom) {
    bootToMenu();
    manager().BannerAd_InGame = true;
    manager().RunActions(AdManager::PageType::InGame, 1, 0);
    world->frames(2);
    ASSERT_TRUE(house->bannerVisible());
    const auto frame = shoot("banner.png");
    EXPECT_GT(count(*frame, 0, 885, kWidth, 958, kYellow), 25000);
    EXPECT_LT(count(*frame, 0, 820, kWidth, 870, kYellow), 2000);  // a strip, not the page
}

TEST_F(AdScreenshotTest, TheRewardedVideoCountsDownAndFillsItsBar) {
    bootToMenu();
    ASSERT_TRUE(house->isRewardedVideoAvailable());
    std::vector<bool> results;
    manager().ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
    world->seconds(5.0);
    const auto frame = shoot("rewarded_video.png");
    EXPECT_GT(count(*frame, 95, 20, 445, 70, kYellow), 400);                 // "Reward in 10 s"
    EXPECT_GT(count(*frame, 32, 908, 180, 922, kYellow), 1500);              // a third of the bar
    EXPECT_LT(count(*frame, 360, 908, 508, 922, kYellow), 100);              // and no more
    EXPECT_GT(count(*frame, 70, 560, 470, 700, kPurple), 30000);             // the animated card
    EXPECT_TRUE(results.empty());
    world->seconds(10.5);
    const auto done = shoot("rewarded_video_done.png");
    EXPECT_GT(count(*done, 32, 908, 508, 922, kYellow), 5500);               // the bar is full
    EXPECT_TRUE(results.empty());  // paid when the player closes it
    tap(495, 45);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdScreenshotTest, ARewardedVideoClosedEarlyPaysNothing) {
    bootToMenu();
    std::vector<bool> results;
    manager().ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
    world->seconds(5.0);
    tap(495, 45);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(house->videoShowing());
}

TEST_F(AdScreenshotTest, TheMenuAdShowsItsPictureOverTheMenu) {
    world->engine().scenes().loadSceneNow(0);
    world->frames(1);
    manager().IsMenuAdOn = 1;
    manager().MenuAdTexture = solid(40, 220, 230);
    MenuAdPage::instance->SetMenuAdTexture();  // as the configuration reader does when it arrives
    world->seconds(4.5 + 2.2);  // the menu, the ad's delay and its fade
    const auto frame = shoot("menu_ad.png");
    EXPECT_GT(count(*frame, 60, 120, 480, 840, {40, 220, 230}), 200000);
}

TEST_F(AdScreenshotTest, TheMenuShowsTheMoreGamesTileWithAPromotedGame) {
    world->engine().scenes().loadSceneNow(0);
    world->frames(1);
    manager().MgImgList = {solid(30, 200, 90)};
    manager().MgImgLinkList = {"https://img.example/one.png"};
    manager().MgLinkToList = {"https://games.example/one"};
    world->seconds(5.0);  // the menu and the tile's pop-in
    const auto frame = shoot("more_games_tile.png");
    EXPECT_GT(count(*frame, 30, 445, 140, 555, {30, 200, 90}), 11000);
}

TEST_F(AdScreenshotTest, TheExitPopUpShowsTheExitPicture) {
    bootToMenu();
    manager().IsAdsOn = 1;
    manager().ExitAdTexture = solid(250, 140, 20);
    ExitPopUp::instance->SetExitAdTexture();
    engine::ScriptedInput(world->engine().input()).pressKey(engine::Key::Back);
    world->frames(2);
    const auto frame = shoot("exit_popup.png");
    EXPECT_GT(count(*frame, 90, 260, 450, 640, {250, 140, 20}), 100000);
    EXPECT_GT(count(*frame, 40, 130, 60, 800, kPurple), 8000);  // the panel around it
}

}  // namespace
