#include "app/EngineSetup.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"

namespace app {

void prepareEngine(engine::Engine& engine, bool soundDevice) {
    engine::installRenderAssetLoaders(engine.resources());
    engine::installTweens(engine);
    engine::installPhysics(engine);
    engine::installAudio(engine, soundDevice);
}

}  // namespace app
