/*
 * Draws an engine's frames off-screen and saves them as PNG files. attach must come before shoot,
 * which works through the engine and renderer pointers that attach stores.
 */
#include "support/Screenshots.h"

#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"

namespace testing_support {

Screenshots::Screenshots(int width, int height)
    : window_(std::make_unique<platform::GlWindow>(platform::WindowOptions{{width, height}, true, false})),
      width_(width),
      height_(height) {}

void Screenshots::attach(engine::Engine& engine) {
    engine_ = &engine;
    engine.screen().setSize(width_, height_);
    renderer_ = &app::addRenderer(engine, engine::makeGlRenderDevice());
}

Screenshots::~Screenshots() = default;

std::shared_ptr<engine::Texture> Screenshots::shoot(const std::string& name) {
    // A frame has to run first, so that the capture shows the game's present state.
    engine_->runFrames(1);
    auto frame = renderer_->captureScreen();
    const auto dir = std::filesystem::path(PINFLOW_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    engine::writePng(*frame, dir / name);
    return frame;
}

Pixel Screenshots::at(const engine::Texture& image, int x, int y) {
    // Red is in the top byte, then green and blue; alpha is dropped. 0x3366ccff gives 51, 102,
    // 204.
    const uint32_t p = image.pixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255)};
}

}  // namespace testing_support
