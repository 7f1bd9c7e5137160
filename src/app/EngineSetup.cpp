#include "app/EngineSetup.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace app {

void prepareEngine(engine::Engine& engine) { engine::installRenderAssetLoaders(engine.resources()); }

}  // namespace app
