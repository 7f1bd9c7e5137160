/*
 * Installs loaders and systems on an engine in one fixed order, the same for each caller.
 */
#include "app/EngineSetup.h"

#include "ads/config/Downloads.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModule.h"

namespace app {

void prepareEngine(engine::Engine& engine, bool soundDevice) {
    engine::installRenderAssetLoaders(engine.resources());
    engine::installTweens(engine);
    engine::installPhysics(engine);
    setUpGamePhysics(engine);
    engine::installAudio(engine, soundDevice);
    // Must be in place before addRenderer() runs: that function looks the UI system up once and
    // draws it as an overlay only if it finds it.
    engine.addSystem(std::make_unique<engine::ui::UiSystem>(engine.assetsDir()));
    engine.addSystem(std::make_unique<engine::ui::KeyNavigation>());
    engine.addSystem(std::make_unique<DownloadSystem>());
}

}  // namespace app
