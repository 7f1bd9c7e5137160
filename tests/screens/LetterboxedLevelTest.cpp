// Level 1 in windows of other shapes than the portrait picture (wide, tall, the first start's
// full screen): the picture drawn between the bars is the 540 x 960 one, scaled, world and UI
// alike, and a tap lands where it does in the portrait window.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/pins/MainPinHandler.h"
#include "support/TestWorld.h"

namespace {

struct Window {
    const char* name;
    int width, height;
};

// Level 1 drawn in a window of the given size, its liquid at rest in its vessel.
struct LevelOneIn {
    explicit LevelOneIn(const Window& w) : window(app::WindowOptions{{w.width, w.height}, true, false}) {
        world.store().setInt("SelectedLevel", 1);
        world.store().setInt("UnlockedLevel", 1);
        app::placePicture(world.engine().screen(), {w.width, w.height}, app::kPictureShape);
        renderer = &app::addRenderer(world.engine(), engine::makeGlRenderDevice());
        renderer->setDrawing(false);
        world.engine().scenes().loadSceneNow(1);
        world.seconds(3.0);
    }
    std::shared_ptr<engine::Texture> shoot(const std::string& name) {
        renderer->renderFrame();
        auto frame = renderer->captureScreen();
        const auto dir = std::filesystem::path(PINFLOW_SCREENSHOT_DIR) / "letterbox";
        std::filesystem::create_directories(dir);
        engine::writePng(*frame, dir / name);
        return frame;
    }

    app::GlWindow window;
    testing_support::TestWorld world;
    engine::Renderer* renderer = nullptr;
};

// The mean colour of a cell of a grid laid over the whole picture, so that pictures of two sizes
// can be compared cell by cell.
glm::vec3 cellMean(const engine::Texture& image, int cx, int cy, int columns, int rows) {
    const int x0 = cx * image.width() / columns, x1 = (cx + 1) * image.width() / columns;
    const int y0 = cy * image.height() / rows, y1 = (cy + 1) * image.height() / rows;
    glm::vec3 sum(0.0f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = image.pixel(x, y);
            sum += glm::vec3(static_cast<float>(p >> 24), static_cast<float>(p >> 16 & 255), static_cast<float>(p >> 8 & 255));
        }
    return sum / static_cast<float>(std::max(1, (x1 - x0) * (y1 - y0)));
}

TEST(LetterboxedLevelTest, EveryWindowShowsThePortraitPictureWithTheWorldAndTheUiInPlace) {
    std::shared_ptr<engine::Texture> portrait;
    {
        LevelOneIn level({"portrait", 540, 960});
        portrait = level.shoot("level1-540x960.png");
    }
    const Window windows[] = {{"wide", 1000, 600}, {"tall", 500, 1000}, {"full screen", 1280, 1024}};
    constexpr int kColumns = 18, kRows = 32;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        LevelOneIn level(w);
        const engine::Screen& screen = level.world.engine().screen();
        // The picture keeps the portrait's shape, centred between the bars.
        EXPECT_NEAR(static_cast<float>(screen.width()) / static_cast<float>(screen.height()), 540.0f / 960.0f, 0.01f);
        EXPECT_NEAR(screen.x() * 2 + screen.width(), w.width, 1);
        EXPECT_NEAR(screen.y() * 2 + screen.height(), w.height, 1);
        const auto frame = level.shoot("level1-" + std::to_string(w.width) + "x" + std::to_string(w.height) + ".png");
        int differing = 0;
        for (int cy = 0; cy < kRows; ++cy)
            for (int cx = 0; cx < kColumns; ++cx) {
                const glm::vec3 a = cellMean(*portrait, cx, cy, kColumns, kRows);
                const glm::vec3 b = cellMean(*frame, cx, cy, kColumns, kRows);
                if (glm::length(a - b) > 40.0f) ++differing;
            }
        // Scaling softens edges a little; a vessel or its liquid out of place changes dozens of cells.
        EXPECT_LE(differing, kColumns * kRows / 50) << differing << " of " << kColumns * kRows << " cells differ";
    }
}

TEST(LetterboxedLevelTest, ATapOnThePinInAWideWindowPullsIt) {
    LevelOneIn level({"wide", 1000, 600});
    const auto* camera = GameManager::Instance->PlayAreaCamera.get();
    std::vector<CheckerAction*> actions;
    GameManager::Instance->scr_Levelinfo->gameObject().getComponentsInChildren(actions, true);
    ASSERT_FALSE(actions.empty());
    const glm::vec2 at(camera->worldToScreenPoint(actions[0]->target->transform().position()));
    EXPECT_LT(at.x, static_cast<float>(level.world.engine().screen().width())) << "within the picture, not the window";
    engine::ScriptedInput(level.world.engine().input()).tap(at);
    level.world.frames(3);
    const auto* group = actions[0]->target->getComponentInParent<MainPinHandler>();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->_switch);
}

}  // namespace
