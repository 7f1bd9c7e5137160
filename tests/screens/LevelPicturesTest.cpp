#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "game/collect/CharacterController.h"
#include "game/collect/CollectingHandler.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/WaterCreator.h"
#include "game/pins/PinPuller.h"
#include "game/pins/PinPullerType2.h"
#include "support/TestWorld.h"

// Every level of the game scene's list, photographed at its set-up, while it pours and once the
// cups have filled (build/<preset>/screenshots/levels), with probes at the places that show
// whether the level reads right: the liquid is one surface, pins have their knobs, pipes are
// drawn, and the characters stay in sight in front of their cups' liquid.

namespace {

constexpr int kWidth = 540, kHeight = 960;

int levelCount() {
    std::ifstream in(testing_support::shippedAssets() / "scenes/Game.json");
    const auto scene = nlohmann::json::parse(in);
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameManager") return static_cast<int>(component["LevelsList"].size());
    return 0;
}

std::vector<int> levels() {
    std::vector<int> all;
    for (int i = 1; i <= levelCount(); ++i) all.push_back(i);
    return all;
}

glm::vec3 rgbAt(const engine::Texture& image, glm::ivec2 p) {
    const uint32_t v = image.pixel(std::clamp(p.x, 0, kWidth - 1), std::clamp(p.y, 0, kHeight - 1));
    return glm::vec3(static_cast<float>(v >> 24), static_cast<float>(v >> 16 & 255), static_cast<float>(v >> 8 & 255)) /
           255.0f;
}

// The colour is the liquid's hue, whatever its shading or pattern marks.
bool hasHueOf(glm::vec3 pixel, const engine::Color& liquid) {
    const glm::vec3 want(liquid.r, liquid.g, liquid.b);
    if (glm::length(pixel) < 0.15f) return false;
    return glm::dot(glm::normalize(pixel), glm::normalize(want)) > 0.97f;
}

class LevelPicturesTest : public testing::TestWithParam<int> {
protected:
    LevelPicturesTest() : window_(platform::WindowOptions{{kWidth, kHeight}, true, false}) {
        world.store().setInt("SelectedLevel", GetParam());
        world.store().setInt("UnlockedLevel", GetParam());
        world.engine().screen().setSize(kWidth, kHeight);
        renderer = &app::addRenderer(world.engine(), engine::makeGlRenderDevice());
        renderer->setDrawing(false);  // only the photographed frames are drawn
        world.engine().scenes().loadSceneNow(1);
    }

    std::shared_ptr<engine::Texture> shoot(const std::string& moment) {
        renderer->renderFrame();
        auto frame = renderer->captureScreen();
        const auto dir = std::filesystem::path(PINFLOW_SCREENSHOT_DIR) / "levels";
        std::filesystem::create_directories(dir);
        engine::writePng(*frame, dir / ("level" + std::to_string(GetParam()) + "-" + moment + ".png"));
        return frame;
    }
    // The play area alone, without the HUD's texts over it, for the probes.
    std::shared_ptr<engine::Texture> playArea() {
        engine::GameObject* canvas = world.engine().find("Canvas");
        if (canvas) canvas->setActive(false);
        renderer->renderFrame();
        auto frame = renderer->captureScreen();
        if (canvas) canvas->setActive(true);
        return frame;
    }
    glm::ivec2 pixelOf(glm::vec3 worldPoint) const {
        const glm::vec3 s = GameManager::Instance->PlayAreaCamera->worldToScreenPoint(worldPoint);
        return {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
    }
    engine::GameObject& level() const { return GameManager::Instance->scr_Levelinfo->gameObject(); }

    template <class T>
    std::vector<T*> inLevel() const {
        std::vector<T*> found;
        level().getComponentsInChildren(found, true);
        return found;
    }

    void perform(const CheckerAction& action) {
        const auto* camera = GameManager::Instance->PlayAreaCamera.get();
        const glm::vec2 from(camera->worldToScreenPoint(action.target->transform().position()));
        engine::ScriptedInput input(world.engine().input());
        if (action.kind == CheckerAction::Kind::tap) {
            input.tap(from);
            world.frames(3);
        } else {
            const glm::vec2 to =
                action.dragTo ? glm::vec2(camera->worldToScreenPoint(action.dragTo->transform().position()))
                              : from + action.dragBy;
            input.drag(from, to, action.frames);
            world.frames(action.frames + 3);
        }
    }

    // Two resting drops of one liquid that touch: the pixel between their centres is liquid too.
    void expectTouchingDropsMelt(const engine::Texture& frame) {
        int checked = 0;
        for (const auto* r : engine::MeshRenderer::live()) {
            if (!r->material || r->material->shader != "liquid" || checked >= 8) continue;
            const glm::vec3 a = r->transform().position();
            const float radius = 0.5f * r->transform().lossyScale().x;
            for (const auto* other : engine::MeshRenderer::live()) {
                if (other == r || other->material != r->material) continue;
                const glm::vec3 b = other->transform().position();
                const float gap = glm::distance(a, b);
                if (gap < 1.6f * radius || gap > 2.1f * radius) continue;
                const glm::ivec2 middle = pixelOf(0.5f * (a + b));
                EXPECT_TRUE(hasHueOf(rgbAt(frame, middle), r->material->color))
                    << "between drops at (" << a.x << ", " << a.y << ") and (" << b.x << ", " << b.y << "), pixel "
                    << middle.x << ", " << middle.y;
                ++checked;
                break;
            }
        }
        EXPECT_GT(checked, 0) << "no two touching drops of one liquid to probe";
    }

    platform::GlWindow window_;
    testing_support::TestWorld world;
    engine::Renderer* renderer = nullptr;
};

TEST_P(LevelPicturesTest, SetUpPourAndFilledCupsReadRight) {
    world.seconds(1.6);
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_TRUE(GameManager::Instance->scr_Levelinfo);
    shoot("setup");
    const auto setUp = playArea();
    expectTouchingDropsMelt(*setUp);
    // A pin to tap shows its knob: red, beyond the end it slides out to.
    for (PinPuller* pin : inLevel<PinPuller>()) {
        if (pin->_pinType != PinPuller::pinType::puller) continue;
        const engine::GameObject* knob = pin->gameObject().findChild("Knob");
        ASSERT_NE(knob, nullptr) << pin->gameObject().path();
        const glm::vec3 c = rgbAt(*setUp, pixelOf(knob->transform().position()));
        EXPECT_TRUE(c.r > 0.6f && c.g < 0.45f) << "knob of " << pin->gameObject().path() << ": " << c.r << " " << c.g;
    }
    // A pin that turns shows its hinge at the pivot; a dragged pin, the arrow in its groove.
    for (PinPullerType2* pin : inLevel<PinPullerType2>()) {
        const engine::GameObject& body = pin->MainObj ? *pin->MainObj : pin->gameObject();
        const glm::vec3 c = rgbAt(*setUp, pixelOf(body.transform().position()));
        EXPECT_TRUE(c.r > 0.6f && c.g < 0.45f) << "hinge of " << body.path() << ": " << c.r << " " << c.g;
    }
    for (PinPuller* pin : inLevel<PinPuller>()) {
        if (pin->_pinType == PinPuller::pinType::puller) continue;
        const engine::GameObject* arrow = pin->gameObject().parent()->findChild("ArrowShaft");
        ASSERT_NE(arrow, nullptr) << pin->gameObject().path();
        const glm::vec3 c = rgbAt(*setUp, pixelOf(arrow->transform().position()));
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.8f) << "arrow of " << pin->gameObject().path();
    }
    // A pipe is drawn behind every pipe spawner's mouth, whether or not it has started pouring.
    for (WaterCreator* spawner : inLevel<WaterCreator>()) {
        if (!spawner->isPipe) continue;
        const glm::vec3 out = spawner->transform().transformDirection({1, 0, 0});
        const glm::vec3 c = rgbAt(*setUp, pixelOf(spawner->transform().position() - out * 0.8f));
        const float chroma = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        EXPECT_TRUE(c.g > 0.35f && chroma < 0.3f) << "pipe of " << spawner->gameObject().path();
    }

    const std::vector<CheckerAction*> actions = inLevel<CheckerAction>();
    ASSERT_FALSE(actions.empty());
    perform(*actions.front());
    world.seconds(0.8);
    shoot("pour");
    for (size_t i = 1; i < actions.size(); ++i) {
        perform(*actions[i]);
        world.seconds(0.6);
    }
    world.seconds(3.0);
    shoot("filled");
    // However full the cup, each character's body is in sight: painted a colour no liquid has,
    // the middle of the body shows that colour.
    std::vector<std::pair<CharacterController*, engine::Color>> painted;
    for (CollectingHandler* collector : inLevel<CollectingHandler>()) {
        CharacterController* character = collector->CharacterControllerRef.get();
        ASSERT_TRUE(character && character->CharacterMaterial);
        painted.emplace_back(character, character->CharacterMaterial->color);
        character->CharacterMaterial->color = {1, 0, 1, 1};
    }
    // Confetti flying in front of a character is no fault: stopped for the probe.
    for (engine::ParticleBurst* burst : std::vector(engine::ParticleBurst::live())) burst->Stop();
    const auto probe = playArea();
    for (auto& [character, color] : painted) {
        character->CharacterMaterial->color = color;
        const glm::vec3 c = rgbAt(*probe, pixelOf(character->CharacterMesh->transform().position()));
        EXPECT_TRUE(c.r > 0.3f && c.b > 0.3f && c.g < 0.6f * std::min(c.r, c.b))
            << "character of " << character->gameObject().path() << ": " << c.r << " " << c.g << " " << c.b;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPicturesTest, testing::ValuesIn(levels()),
                         [](const testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

}  // namespace
