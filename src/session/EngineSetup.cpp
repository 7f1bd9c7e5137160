/*
 * Fills a new engine in two stages: prepareEngine installs the asset loaders and systems, and
 * addRenderer adds drawing on top. addRenderer looks for the UI system that prepareEngine added,
 * so prepareEngine must run first if the UI is to be drawn.
 */
#include "session/EngineSetup.h"

#include "ads/config/Downloads.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModule.h"

namespace app {

void prepareEngine(engine::Engine& engine, bool soundDevice) {
    engine::installRenderAssetLoaders(engine.resources());
    engine::installTweens(engine);
    engine::installPhysics(engine);
    setUpGamePhysics(engine);
    engine::installAudio(engine, soundDevice);
    engine.addSystem(std::make_unique<engine::ui::UiSystem>(engine.assetsDir()));
    engine.addSystem(std::make_unique<DownloadSystem>());
}

engine::Renderer& addRenderer(engine::Engine& engine, std::unique_ptr<engine::RenderDevice> device) {
    auto& renderer = engine.addSystem(
        std::make_unique<engine::Renderer>(device ? std::move(device) : engine::makeNullRenderDevice()));
    // Without a UI system the renderer is still added, only with no overlay.
    if (auto* ui = engine.system<engine::ui::UiSystem>()) renderer.addOverlay(*ui);
    return renderer;
}

}  // namespace app
