/*
 * Draws level 12 before and after its shelf is pulled and probes the pixel at each drop's centre.
 * The fixture sets up window, world and renderer, with progress stored before the game scene
 * loads. The path of a probe is from a drop's world position through the play area camera to a
 * pixel of the captured frame. The closed picture is compared with each drop's material colour,
 * the open one only with white and only for drops that have become gas.
 */
#include <gtest/gtest.h>

#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/DynamicParticle.h"
#include "support/TestWorld.h"

// Level 12's steam chamber drawn off-screen (build/<preset>/screenshots/levels): before the shelf
// opens its water and lava show in their own colours, after it the steam shows white.

namespace {

constexpr int kWidth = 540, kHeight = 960;

class SteamChamberPictureTest : public testing::Test {
protected:
    SteamChamberPictureTest() : window_(platform::WindowOptions{{kWidth, kHeight}, true, false}) {
        world.store().setInt("SelectedLevel", 12);
        world.store().setInt("UnlockedLevel", 12);
        world.engine().screen().setSize(kWidth, kHeight);
        renderer = &app::addRenderer(world.engine(), engine::makeGlRenderDevice());
        renderer->setDrawing(false);  // only the photographed frames are drawn
        world.engine().scenes().loadSceneNow(1);
    }

    // The play area without the HUD over it, kept as a PNG too.
    std::shared_ptr<engine::Texture> shoot(const std::string& moment) {
        // The canvas is off just for this frame and is switched back on after the capture, so
        // later taps and frames meet the scene as it was.
        engine::GameObject* canvas = world.engine().find("Canvas");
        if (canvas) canvas->setActive(false);
        renderer->renderFrame();
        auto frame = renderer->captureScreen();
        if (canvas) canvas->setActive(true);
        const auto dir = std::filesystem::path(PINFLOW_SCREENSHOT_DIR) / "levels";
        std::filesystem::create_directories(dir);
        engine::writePng(*frame, dir / ("level12-steam-" + moment + ".png"));
        return frame;
    }
    glm::vec3 colourAt(const engine::Texture& image, glm::vec3 worldPoint) const {
        const glm::vec3 s = GameManager::Instance->PlayAreaCamera->worldToScreenPoint(worldPoint);
        const int x = std::clamp(static_cast<int>(s.x), 0, kWidth - 1);
        // Screen points count y from the bottom and image rows from the top, so y is turned over:
        // 0 becomes row 959. Points outside the picture are clamped to its edge instead of reading
        // past it.
        const int y = std::clamp(kHeight - 1 - static_cast<int>(s.y), 0, kHeight - 1);
        const uint32_t v = image.pixel(x, y);
        // Red is in the top byte and the lowest byte is left out: 0xFF8000FF gives about (1, 0.5,
        // 0).
        return glm::vec3(static_cast<float>(v >> 24), static_cast<float>(v >> 16 & 255),
                         static_cast<float>(v >> 8 & 255)) / 255.0f;
    }
    // Collected anew for each picture, as the drops change state between the two.
    std::vector<DynamicParticle*> drops() const {
        std::vector<DynamicParticle*> found;
        GameManager::Instance->scr_Levelinfo->gameObject().getComponentsInChildren(found);
        return found;
    }
    static const engine::Color& colourOf(const DynamicParticle& drop) {
        std::vector<engine::MeshRenderer*> shapes;
        // The colour comes from the first mesh found under the image the drop shows now; at(0)
        // throws if there is none. The result refers to the material's own colour, so it is valid
        // only as long as that material.
        drop.currentImage->getComponentsInChildren(shapes);
        return shapes.at(0)->material->color;
    }

    // Declared before the world, so the window is made first and destroyed last: the OpenGL render
    // device needs a context during its whole life.
    platform::GlWindow window_;
    testing_support::TestWorld world;
    engine::Renderer* renderer = nullptr;
};

TEST_F(SteamChamberPictureTest, WaterAndLavaShowTheirColoursAndTheSteamShowsWhiteOnceTheShelfOpens) {
    world.seconds(1.6);
    const auto before = shoot("closed");
    int water = 0, lava = 0;
    for (const DynamicParticle* drop : drops()) {
        const glm::vec3 want(colourOf(*drop).r, colourOf(*drop).g, colourOf(*drop).b);
        const glm::vec3 seen = colourAt(*before, drop->transform().position());
        // The cosine between the two colours compares hue and ignores brightness: (0.1, 0.2, 0.4)
        // against (0.2, 0.4, 0.8) gives 1. A limit of 0.97 allows about 14 degrees between them.
        EXPECT_GT(glm::dot(glm::normalize(seen), glm::normalize(want)), 0.97f)
            << "drop at " << drop->transform().position().x << ", " << drop->transform().position().y << ": " << seen.r
            << " " << seen.g << " " << seen.b;
        water += drop->currentState == DynamicParticle::STATES::WATER;
        lava += drop->currentState == DynamicParticle::STATES::LAVA;
    }
    // Without these two counts the loop would also pass with no drops, or with one liquid missing.
    EXPECT_GT(water, 0);
    EXPECT_GT(lava, 0);

    // Pulling the shelf lets the lava down onto the water.
    const auto* camera = GameManager::Instance->PlayAreaCamera.get();
    // The tap takes the camera's screen point as it is; only reading pixels from an image needs y
    // turned over.
    engine::ScriptedInput(world.engine().input())
        .tap(glm::vec2(camera->worldToScreenPoint(world.engine().find("Levels/Level12/SteamShelf/Body")->transform().position())));
    world.seconds(3.0);
    const auto after = shoot("open");
    int steam = 0;
    for (const DynamicParticle* drop : drops()) {
        if (drop->currentState != DynamicParticle::STATES::GAS) continue;
        ++steam;
        const glm::vec3 seen = colourAt(*after, drop->transform().position());
        // White takes both bounds: (0.9, 0.85, 0.8) passes with a spread of 0.1, while (1, 0.9,
        // 0.65) is bright enough but fails with a spread of 0.35.
        EXPECT_GT(std::min({seen.r, seen.g, seen.b}), 0.6f) << seen.r << " " << seen.g << " " << seen.b;
        EXPECT_LT(std::max({seen.r, seen.g, seen.b}) - std::min({seen.r, seen.g, seen.b}), 0.2f)
            << seen.r << " " << seen.g << " " << seen.b;
    }
    // If no drop had turned to gas, the loop would have checked nothing, so at least one is
    // required.
    EXPECT_GT(steam, 0);
}

}  // namespace
