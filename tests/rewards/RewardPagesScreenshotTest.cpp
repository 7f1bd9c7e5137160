#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/GiftPages.h"
#include "screens/SettingsPageHandler.h"
#include "social/RatePage.h"
#include "support/Screenshots.h"
#include "support/TestWorld.h"

// Pictures of the reward, rating and sharing pop-ups over the game, and of a sample screen,
// drawn off-screen and left under screenshots/. A few pixels of each are checked: the panel's
// own colour where the panel stands, and the yellow title at its top.

namespace {

using Rgb = testing_support::Pixel;
using Shots = testing_support::Screenshots;

class RewardPagesScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    RewardPagesScreenshotTest() : shots(kWidth, kHeight) { shots.attach(world.engine()); }

    std::shared_ptr<engine::Texture> shoot(const std::string& name) { return shots.shoot(name); }
    template <class Test>
    static int count(const engine::Texture& image, int x0, int y0, int x1, int y1, Test test) {
        return Shots::count(image, x0, y0, x1, y1, test);
    }
    static bool near(Rgb p, Rgb want) {
        return std::abs(p.r - want.r) < 12 && std::abs(p.g - want.g) < 12 && std::abs(p.b - want.b) < 12;
    }
    static bool yellow(Rgb p) { return Shots::yellow(p); }

    Shots shots;  // before the world: the drawing context outlives it
    testing_support::TestWorld world;
};

TEST_F(RewardPagesScreenshotTest, EachPopUpShowsItsPanelAndTitleOverTheGame) {
    struct Case {
        const char* shot;
        std::function<void()> open;
        double settle;
        Rgb panel;
    };
    const Rgb purple{0x4b, 0x2d, 0x8f};
    const Case cases[] = {
        {"coin_popup.png", [] { CoinsAddedPopUp::instance->Open(250, RewardDescType::Gift); }, 3.2, purple},
        {"daily_gift.png", [] { DailyGiftPage::Instance->Open(); }, 1.4, {0x1f, 0x5a, 0x7a}},
        {"offline_earnings.png", [] { OfflineEarningsPage::Instance->Open(3.5); }, 1.2, {0x2c, 0x5e, 0x3a}},
        {"gift_box.png", [] { GiftBoxPopUp::instance->Open(); }, 1.0, purple},
        {"watch_to_unlock.png", [] { WatchToUnlockPopUp::instance->Open(); }, 1.0, purple},
        // The rating prompt as the settings page's Rate button opens it.
        {"rating.png", [] { SettingsPageHandler::_Instance->RateBtnClick(); }, 1.2, purple},
        {"sharing.png", [] { SharePage::instance->Open(); }, 1.0, purple},
    };
    for (const Case& c : cases) {
        world.engine().scenes().loadSceneNow(1);
        world.seconds(0.5);
        c.open();
        world.seconds(c.settle);
        const auto frame = shoot(c.shot);
        // The panel is 900 reference pixels wide, centred: 450 here, from x = 45. Its left and
        // right strips are free of text and buttons.
        EXPECT_GT(count(*frame, 50, 420, 90, 560, [&](Rgb p) { return near(p, c.panel); }), 4000) << c.shot;
        EXPECT_GT(count(*frame, 450, 420, 490, 560, [&](Rgb p) { return near(p, c.panel); }), 4000) << c.shot;
        EXPECT_GT(count(*frame, 60, 250, 480, 330, yellow), 1200) << c.shot;
    }
}

TEST_F(RewardPagesScreenshotTest, TheRatingPromptLightsTheChosenStars) {
    world.engine().scenes().loadSceneNow(1);
    world.seconds(0.5);
    RatePage::instance->Open();
    world.seconds(1.0);
    RatePage::instance->StarClick(4);
    world.seconds(1.0);  // the store button pops in
    const auto frame = shoot("rating_four_stars.png");
    auto green = [](Rgb p) { return p.g > 180 && p.r < 120 && p.b < 150; };
    EXPECT_GT(count(*frame, 150, 530, 390, 580, green), 6000);
    // Stars sit 160 reference pixels apart from x = -320 around the centre, 120 above it.
    auto starLit = [&](int i) {
        const int x = kWidth / 2 + (-320 + 160 * i) / 2;
        return count(*frame, x - 20, kHeight / 2 - 80, x + 20, kHeight / 2 - 40, yellow) > 150;
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(starLit(i), i < 4) << "star " << i + 1;
}

TEST_F(RewardPagesScreenshotTest, TheSampleMenuShowsItsButtonsAndBalance) {
    world.loadScene("scenes/sample/MenuSample.json");
    world.seconds(1.0);
    const auto frame = shoot("sample_menu.png");
    auto green = [](Rgb p) { return p.g > 180 && p.r < 120 && p.b < 150; };
    EXPECT_GT(count(*frame, 100, 280, 440, 360, green), 10000);  // PLAY
    EXPECT_GT(count(*frame, 150, 20, 390, 70, yellow), 400);     // Coins:100
}

}  // namespace
