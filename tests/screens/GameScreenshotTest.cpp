#include <gtest/gtest.h>

#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "game/level/GameManager.h"
#include "boot/StaticVariables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "screens/EndOfRoadHandler.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"
#include "screens/SettingsPageHandler.h"
#include "screens/LevelMapHandler.h"
#include "support/Screenshots.h"
#include "support/TestWorld.h"

// Pictures of the real game, drawn off-screen (no display or GPU), left in the build tree under
// screenshots/ and checked by a few pixels so that a blank or broken frame fails.

namespace {

using testing_support::Pixel;
using testing_support::Screenshots;

class GameScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    GameScreenshotTest() : window_(platform::WindowOptions{{kWidth, kHeight}, true, false}) {
        world = std::make_unique<testing_support::TestWorld>();
        world->engine().screen().setSize(kWidth, kHeight);
        renderer = &app::addRenderer(world->engine(), engine::makeGlRenderDevice());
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
    template <class Test>
    static int count(const engine::Texture& image, int x0, int y0, int x1, int y1, Test test) {
        return Screenshots::count(image, x0, y0, x1, y1, test);
    }
    static bool yellow(Pixel p) { return Screenshots::yellow(p); }
    static bool blueLiquid(Pixel p) { return p.b > 150 && p.b > p.r + 60 && p.g > 60; }
    glm::ivec2 pixelOf(const std::string& path) {
        const glm::vec3 world3 = engine::Camera::main()->worldToScreenPoint(world->engine().find(path)->transform().position());
        return {static_cast<int>(world3.x), kHeight - 1 - static_cast<int>(world3.y)};
    }

    // Where a shown UI object lies in the last frame, in picture pixels from the top left.
    struct Box {
        glm::vec2 min, max;
        glm::ivec2 center() const { return glm::ivec2((min + max) * 0.5f); }
        glm::ivec2 at(float fx, float fy) const {  // fractions from the box's top left
            return glm::ivec2(min + (max - min) * glm::vec2(fx, fy));
        }
    };
    Box boxOf(const std::string& path) {
        const engine::GameObject* object = world->engine().find(path);
        if (!object) throw std::runtime_error("no object " + path);
        for (const auto& node : engine::ui::UiSystem::current()->layout().nodes()) {
            if (node.object != object) continue;
            const glm::vec2 a(node.toScreen * glm::vec3(node.rect.min, 1.0f));
            const glm::vec2 b(node.toScreen * glm::vec3(node.rect.max, 1.0f));
            return {{std::min(a.x, b.x), kHeight - std::max(a.y, b.y)}, {std::max(a.x, b.x), kHeight - std::min(a.y, b.y)}};
        }
        throw std::runtime_error(path + " is not shown");
    }
    static bool near(Pixel p, Pixel q, int tolerance = 14) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
    }
    static bool coinGold(Pixel p) { return p.r > 180 && p.g > 110 && p.b < 90 && p.r > p.b + 100; }
    // Pixels in a box that differ from the colour at its top left corner.
    static int unlike(const engine::Texture& image, int x0, int y0, int x1, int y1) {
        const Pixel corner = at(image, x0, y0);
        return count(image, x0, y0, x1, y1, [&](Pixel p) { return !near(p, corner, 6); });
    }
    void loadMenu() {
        world->engine().scenes().loadSceneNow(0);
        world->seconds(4.5);
        ASSERT_EQ(world->engine().scenes().activeScene()->name(), "Game");
    }
    void winLevelOne() {
        world->engine().scenes().loadSceneNow(1);
        world->seconds(2.5);
        const glm::ivec2 pin = pixelOf("Levels/Level1/Pin/Body");
        engine::ScriptedInput(world->engine().input()).tap({pin.x, kHeight - 1 - pin.y});
        for (int i = 0; i < 1200 && !LevelCompleteHandler::_Instance->LCObj->activeSelf(); ++i) world->frames(1);
        ASSERT_TRUE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
        world->seconds(1.6);  // the pop-in and the stars
    }

    platform::GlWindow window_;
    std::unique_ptr<testing_support::TestWorld> world;
    engine::Renderer* renderer = nullptr;
};

TEST_F(GameScreenshotTest, TheMenuIsACleanPageWithTheCoinBesideTheBalance) {
    loadMenu();
    const auto frame = shoot("menu.png");
    // The title is yellow text in the upper third; the play button is green below the middle.
    EXPECT_GT(count(*frame, 0, 200, kWidth, 330, yellow), 2000);
    const Box play = boxOf("Canvas/MenuPage/MenuObj/TapToContinue");
    EXPECT_GT(count(*frame, play.at(0.1f, 0.1f).x, play.at(0.1f, 0.1f).y, play.at(0.9f, 0.9f).x, play.at(0.9f, 0.9f).y,
                    [](Pixel p) { return p.g > 170 && p.g > p.r + 60 && p.g > p.b + 40; }),
              5000);
    // Nothing of the level behind shows through: where the HUD's retry button, level number and
    // settings button and the loading text lie, the page is one flat colour.
    EXPECT_EQ(unlike(*frame, 5, 20, 130, 90), 0) << "under the HUD's retry button";
    EXPECT_EQ(unlike(*frame, 130, 462, 410, 500), 0) << "where the loading text lies";
    EXPECT_EQ(unlike(*frame, 440, 110, 535, 170), 0) << "under the HUD's settings button";
    // The balance sits in the top right corner, clear of the HUD's level badge, with a coin drawn
    // beside the figure.
    const Box coins = boxOf("Canvas/MenuPage/MenuObj/Coins");
    EXPECT_GT(coins.min.x, boxOf("Canvas/HUD/LevelBadge").max.x);
    const Box coin = boxOf("Canvas/MenuPage/MenuObj/Coins/Coin");
    const Box figure = boxOf("Canvas/MenuPage/MenuObj/Coins/CoinsTxt");
    EXPECT_LT(coin.max.x, figure.min.x + 40.0f);
    EXPECT_GT(count(*frame, static_cast<int>(coin.min.x), static_cast<int>(coin.min.y), static_cast<int>(coin.max.x),
                    static_cast<int>(coin.max.y), coinGold),
              500);
}

// The browser build's test compares its own frame of this moment with this picture.
TEST_F(GameScreenshotTest, LevelOneBeforeThePullShowsItsLiquidAtRestInTheVessel) {
    world->engine().scenes().loadSceneNow(1);
    world->seconds(2.5);
    const auto frame = shoot("level1_before_pull.png");
    const glm::ivec2 pin = pixelOf("Levels/Level1/Pin/Body");
    // The liquid rests on the pin, in the vessel above it; none has reached the cup yet.
    EXPECT_GT(count(*frame, pin.x - 80, pin.y - 120, pin.x + 80, pin.y - 5, blueLiquid), 1500);
    const glm::ivec2 cup = pixelOf("Levels/Level1/Collector");
    EXPECT_LT(count(*frame, cup.x - 60, cup.y - 40, cup.x + 60, cup.y + 10, blueLiquid), 50);
}

TEST_F(GameScreenshotTest, ALevelMidPourShowsTheLiquidFallingBetweenVesselAndCup) {
    world->engine().scenes().loadSceneNow(1);  // without the start-up scene: straight into level 1
    world->seconds(2.5);
    const glm::ivec2 pin = pixelOf("Levels/Level1/Pin/Body");
    engine::ScriptedInput(world->engine().input()).tap({pin.x, kHeight - 1 - pin.y});
    world->seconds(0.7);
    const auto frame = shoot("level_pour.png");
    // Below the vessel's opening and above the cup: liquid in the air.
    const glm::ivec2 cup = pixelOf("Levels/Level1/Collector");
    EXPECT_GT(count(*frame, pin.x - 60, pin.y + 20, pin.x + 60, cup.y - 60, blueLiquid), 300);
    // The level number at the top is drawn.
    EXPECT_GT(count(*frame, 150, 20, 390, 80, [](Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; }), 300);
}

TEST_F(GameScreenshotTest, TheLevelCompletePageShowsStarShapesAndTheRewardWithItsCoin) {
    winLevelOne();
    const auto frame = shoot("level_complete.png");
    const Box popUp = boxOf("Canvas/LevelCompletePage/LCObj/PopUp");
    const Pixel face = at(*frame, popUp.at(0.1f, 0.5f).x, popUp.at(0.1f, 0.5f).y);
    for (const char* name : {"Star1", "Star2", "Star3"}) {
        SCOPED_TRACE(name);
        const std::string slot = std::string("Canvas/LevelCompletePage/LCObj/PopUp/") + name + "Slot";
        const Box star = boxOf(slot + "/" + name);
        const glm::vec2 c = (star.min + star.max) * 0.5f;
        const float radius = 0.5f * (star.max.x - star.min.x);
        // A filled star: yellow at its heart and on its top tip...
        EXPECT_TRUE(yellow(at(*frame, static_cast<int>(c.x), static_cast<int>(c.y))));
        EXPECT_TRUE(yellow(at(*frame, static_cast<int>(c.x), static_cast<int>(c.y - 0.8f * radius))));
        // ...and the page's face in the notch between the top tip and the next (not a square).
        const float notch = glm::radians(126.0f);
        const glm::ivec2 n(static_cast<int>(c.x + 0.8f * radius * std::cos(notch)),
                           static_cast<int>(c.y - 0.8f * radius * std::sin(notch)));
        EXPECT_TRUE(near(at(*frame, n.x, n.y), face)) << "notch at " << n.x << ", " << n.y;
    }
    // The reward reads "+" and the figure, with a coin beside it; the figure itself is the plain number.
    auto* reward = world->engine().find("Canvas/LevelCompletePage/LCObj/PopUp/Reward/CoinsTxt");
    EXPECT_EQ(reward->getComponent<engine::ui::Text>()->text, "25");
    EXPECT_EQ(world->engine().find("Canvas/LevelCompletePage/LCObj/PopUp/Reward/Sign")->getComponent<engine::ui::Text>()->text, "+");
    for (const char* row : {"Reward", "Total"}) {
        SCOPED_TRACE(row);
        const std::string base = std::string("Canvas/LevelCompletePage/LCObj/PopUp/") + row;
        const Box coin = boxOf(base + "/Coin");
        const Box figure = boxOf(base + (std::string(row) == "Reward" ? "/CoinsTxt" : "/TotalCoinsTxt"));
        EXPECT_LT(coin.max.x, figure.min.x + 1.0f);
        EXPECT_GT(coin.max.x, figure.min.x - 80.0f);
        const glm::ivec2 middle = coin.center();
        EXPECT_TRUE(coinGold(at(*frame, middle.x + 4, middle.y + 4)));
    }
}

TEST_F(GameScreenshotTest, TheLevelFailPageShowsItsRetryButtonWithItsIcon) {
    world->engine().scenes().loadSceneNow(1);
    world->seconds(2.5);
    LevelFailHandler::_Instance->Open();
    world->seconds(1.5);
    const auto frame = shoot("level_fail.png");
    const Box button = boxOf("Canvas/LevelFailPage/LFObj/PopUp/RetryButton");
    const Box icon = boxOf("Canvas/LevelFailPage/LFObj/PopUp/RetryButton/Icon");
    EXPECT_GT(count(*frame, static_cast<int>(button.min.x), static_cast<int>(button.min.y), static_cast<int>(button.max.x),
                    static_cast<int>(button.max.y), [](Pixel p) { return p.r > 220 && p.g > 150 && p.b < 90; }),
              3000);
    // The retry arrow is drawn in the dark ink on the orange face.
    EXPECT_GT(count(*frame, static_cast<int>(icon.min.x), static_cast<int>(icon.min.y), static_cast<int>(icon.max.x),
                    static_cast<int>(icon.max.y), [](Pixel p) { return p.r < 110 && p.b > p.g; }),
              150);
}

TEST_F(GameScreenshotTest, TheSettingsPageShowsTheVibrationSwitchInItsState) {
    loadMenu();
    SettingsPageHandler::_Instance->Open(true);
    world->seconds(1.5);
    const std::string sw = "Canvas/SettingsPage/SettingsObj/PopUp/Vibration/Switch";
    struct Case {
        int stored;
        const char* file;
        const char* knob;
    };
    for (const Case& c : {Case{1, "settings.png", "/On/Knob"}, Case{0, "settings_vibration_off.png", "/Off/Knob"}}) {
        SCOPED_TRACE(c.file);
        if (StaticVariables::VibrationOnOff() != c.stored)
            world->engine().find("Canvas/SettingsPage/SettingsObj/PopUp/Vibration")->getComponent<engine::ui::Button>()->click();
        ASSERT_EQ(StaticVariables::VibrationOnOff(), c.stored);
        const auto frame = shoot(c.file);
        const Box track = boxOf(sw + (c.stored ? "/On/Track" : "/Off/Track"));
        const Box knob = boxOf(sw + c.knob);
        // The knob is white and sits at the track's right end when on, at its left end when off.
        EXPECT_TRUE(near(at(*frame, knob.center().x, knob.center().y), {255, 255, 255}, 20));
        const float middle = 0.5f * (track.min.x + track.max.x);
        EXPECT_EQ(knob.center().x > middle, c.stored == 1);
        // Green track when on, grey when off.
        const glm::ivec2 far = c.stored ? track.at(0.2f, 0.5f) : track.at(0.8f, 0.5f);
        const Pixel p = at(*frame, far.x, far.y);
        EXPECT_EQ(p.g > p.r + 60, c.stored == 1) << p.r << " " << p.g << " " << p.b;
    }
}

TEST_F(GameScreenshotTest, TheHintsLieOffTheVesselsAndAHandPointsAtLevelOnesPin) {
    struct Case {
        int level;
        const char* hint;
        std::vector<std::string> walls;
        const char* file;
    };
    const Case cases[] = {
        {1, "Canvas/HUD/Help/Help1/Text", {"VesselLeft", "VesselRight"}, "level1_setup.png"},
        {5, "Canvas/HUD/Help/Help2", {"BlueLeft", "BlueRightUpper", "BasinLeft", "BasinRight", "SpillRamp"}, "level5_setup.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StaticVariables::_iSelectedLevel(c.level);
        world->engine().scenes().loadSceneNow(1);
        world->seconds(2.5);
        const auto frame = shoot(c.file);
        const Box hint = boxOf(c.hint);
        for (const std::string& name : c.walls) {
            // Each wall's screen box, widened to its length both ways so a turned one is covered too.
            const auto* wall = world->engine().find("Levels/Level" + std::to_string(c.level) + "/" + name);
            ASSERT_TRUE(wall) << name;
            const glm::vec3 scale = wall->transform().localScale();
            const float reach = 0.5f * std::max(scale.x, scale.y);
            const glm::vec3 middle = wall->transform().position();
            const glm::vec3 low = engine::Camera::main()->worldToScreenPoint(middle - glm::vec3(reach, reach, 0));
            const glm::vec3 high = engine::Camera::main()->worldToScreenPoint(middle + glm::vec3(reach, reach, 0));
            const bool apart = hint.max.x < low.x || hint.min.x > high.x || hint.max.y < kHeight - high.y ||
                               hint.min.y > kHeight - low.y;
            EXPECT_TRUE(apart) << "the hint lies on " << name;
        }
        if (c.level != 1) continue;
        // The hand hangs just under the pin, pointing up at it.
        const glm::ivec2 pin = pixelOf("Levels/Level1/Pin/Body");
        const Box hand = boxOf("Canvas/HUD/Help/Help1/Hand");
        EXPECT_NEAR(0.5f * (hand.min.x + hand.max.x), static_cast<float>(pin.x), 4.0f);
        EXPECT_GT(hand.min.y, static_cast<float>(pin.y));
        EXPECT_LT(hand.min.y, static_cast<float>(pin.y) + 60.0f);
        EXPECT_GT(count(*frame, static_cast<int>(hand.min.x), static_cast<int>(hand.min.y), static_cast<int>(hand.max.x),
                        static_cast<int>(hand.max.y), [](Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; }),
                  800);
    }
}

TEST_F(GameScreenshotTest, TheLevelMapShowsOpenTilesBrightAndLockedOnesDark) {
    world->store().setInt("UnlockedLevel", 3);
    world->engine().scenes().loadSceneNow(0);
    world->seconds(4.5);
    ASSERT_NE(LevelMapHandler::_Instance, nullptr);
    LevelMapHandler::_Instance->Open();
    world->seconds(0.2);
    const auto frame = shoot("level_map.png");
    // Five tiles a row, 95 pixels apart, the first row's centres 232 pixels from the top.
    const auto centre = [](int level) { return glm::ivec2(270 + ((level - 1) % 5 - 2) * 95, 232 + (level - 1) / 5 * 95); };
    const auto light = [](Pixel p) { return p.r < 170 && p.g > 180 && p.b > 200; };  // an open tile's pale blue
    for (int level : {1, 3}) {
        const glm::ivec2 c = centre(level);
        EXPECT_GT(count(*frame, c.x - 30, c.y - 30, c.x + 30, c.y + 30, light), 1200) << "level " << level;
    }
    for (int level : {4, 30}) {
        const glm::ivec2 c = centre(level);
        EXPECT_LT(count(*frame, c.x - 30, c.y - 30, c.x + 30, c.y + 30, light), 200) << "level " << level;
    }
}

TEST_F(GameScreenshotTest, TheEndPageIsAWholePageWithItsStarsAndButtons) {
    StaticVariables::_iSelectedLevel(30);
    world->engine().scenes().loadSceneNow(1);
    world->seconds(2.5);
    EndOfRoadHandler::_Instance->Open();
    world->seconds(1.5);
    const auto frame = shoot("end_page.png");
    // Nothing of the level shows: where the HUD's retry button lies, the page's own background.
    EXPECT_EQ(unlike(*frame, 5, 20, 130, 90), 0) << "under the HUD's retry button";
    const Box star = boxOf("Canvas/EndOfRoadPage/EndObj/PopUp/Star2");
    const glm::ivec2 c = star.center();
    EXPECT_TRUE(yellow(at(*frame, c.x, c.y)));
    for (const char* button : {"ReplayButton", "LevelMapButton"}) {
        const Box b = boxOf(std::string("Canvas/EndOfRoadPage/EndObj/PopUp/") + button);
        // A rounded button: its corner pixel is the page's face, its middle is not.
        const Pixel corner = at(*frame, static_cast<int>(b.min.x) + 1, static_cast<int>(b.min.y) + 1);
        const Pixel middle = at(*frame, b.at(0.8f, 0.5f).x, b.at(0.8f, 0.5f).y);
        EXPECT_FALSE(near(corner, middle, 30)) << button;
    }
}

}  // namespace
