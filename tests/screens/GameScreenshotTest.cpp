#include <gtest/gtest.h>

#include "app/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "game/level/GameManager.h"
#include "screens/LevelCompleteHandler.h"
#include "support/Screenshots.h"
#include "support/TestWorld.h"

// Pictures of the real game, drawn off-screen (no display or GPU), left in the build tree under
// screenshots/ and checked by a few pixels so that a blank or broken frame fails.

namespace {

using testing_support::Pixel;

class GameScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    GameScreenshotTest() : shots_(kWidth, kHeight) {
        world = std::make_unique<testing_support::TestWorld>();
        shots_.attach(world->engine());
    }

    std::shared_ptr<engine::Texture> shoot(const char* name) { return shots_.shoot(name); }
    static Pixel at(const engine::Texture& image, int x, int y) { return testing_support::Screenshots::at(image, x, y); }
    template <class Test>
    static int count(const engine::Texture& image, int x0, int y0, int x1, int y1, Test test) {
        return testing_support::Screenshots::count(image, x0, y0, x1, y1, test);
    }
    static bool yellow(Pixel p) { return testing_support::Screenshots::yellow(p); }
    static bool blueLiquid(Pixel p) { return p.b > 150 && p.b > p.r + 60 && p.g > 60; }
    glm::ivec2 pixelOf(const std::string& path) {
        const glm::vec3 world3 = engine::Camera::main()->worldToScreenPoint(world->engine().find(path)->transform().position());
        return {static_cast<int>(world3.x), kHeight - 1 - static_cast<int>(world3.y)};
    }

    testing_support::Screenshots shots_;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(GameScreenshotTest, TheMenuShowsTheTitleOverTheGame) {
    world->engine().scenes().loadSceneNow(0);
    world->seconds(4.5);
    ASSERT_EQ(world->engine().scenes().activeScene()->name(), "Game");
    const auto frame = shoot("menu.png");
    // The title is yellow text in the upper third; "TAP TO PLAY" is white below the middle.
    EXPECT_GT(count(*frame, 0, 200, kWidth, 330, yellow), 2000);
    EXPECT_GT(count(*frame, 0, 590, kWidth, 670, [](Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; }), 800);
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

TEST_F(GameScreenshotTest, TheLevelCompletePageShowsItsTitleAndStars) {
    world->engine().scenes().loadSceneNow(1);
    world->seconds(2.5);
    const glm::ivec2 pin = pixelOf("Levels/Level1/Pin/Body");
    engine::ScriptedInput(world->engine().input()).tap({pin.x, kHeight - 1 - pin.y});
    for (int i = 0; i < 1200 && !LevelCompleteHandler::_Instance->LCObj->activeSelf(); ++i) world->frames(1);
    ASSERT_TRUE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
    world->seconds(1.6);  // the pop-in and the stars
    const auto frame = shoot("level_complete.png");
    EXPECT_GT(count(*frame, 40, 180, 500, 290, yellow), 1500);  // "LEVEL COMPLETE!"
    EXPECT_GT(count(*frame, 130, 330, 410, 440, yellow), 3000);  // two or three stars
}

}  // namespace
