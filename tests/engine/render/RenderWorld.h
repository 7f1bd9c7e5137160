#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/EngineSetup.h"
#include "session/GameSession.h"
#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/Engine.h"
#include "engine/render/RecordingDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace testing_support {

// A headless world with the render asset loaders, the UI and a renderer on a given device,
// playing a scene written into its own assets folder (which sees the shipped fonts).
class RenderWorld {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;

    RenderWorld(std::string_view scene, const Files& files, std::unique_ptr<engine::RenderDevice> device,
                glm::ivec2 screen = {540, 960}) {
        std::filesystem::create_directory_symlink(shippedAssets() / "fonts", dir.path() / "fonts");
        dir.write("scenes/scene.json", scene);
        for (const auto& [path, text] : files) dir.write(path, text);
        world = std::make_unique<TestWorld>(dir.path());
        world->engine().screen().setSize(screen.x, screen.y);
        renderer = &app::addRenderer(world->engine(), std::move(device));
        world->loadScene("scenes/scene.json");
    }

    engine::Engine& engine() { return world->engine(); }
    engine::GameObject& object(std::string_view path) {
        engine::GameObject* o = engine().find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // The component of type T on the object at `path`; throws when there is none.
    template <class T>
    T& get(std::string_view path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }

    TempDir dir;
    std::unique_ptr<TestWorld> world;
    engine::Renderer* renderer = nullptr;
};

// The same on a recording device.
class RecordedWorld : public RenderWorld {
public:
    explicit RecordedWorld(std::string_view scene, const Files& files = {}, glm::ivec2 screen = {540, 960})
        : RenderWorld(scene, files, std::make_unique<RecordingDevice>(), screen) {}
    RecordingDevice& device() { return static_cast<RecordingDevice&>(renderer->device()); }
};

// An off-screen OpenGL context (no display or GPU needed) that outlives the world drawn in it.
class GlWorld {
public:
    GlWorld(std::string_view scene, const RenderWorld::Files& files, glm::ivec2 screen)
        : window_(platform::WindowOptions{{screen.x, screen.y}, true, false}),
          world(scene, files, engine::makeGlRenderDevice(), screen) {}

    // Runs frames and returns the last one as drawn.
    std::shared_ptr<engine::Texture> shoot(int frames = 1) {
        world.world->frames(frames);
        return world.renderer->captureScreen();
    }

private:
    platform::GlWindow window_;

public:
    RenderWorld world;
};

// Channels of a pixel (x from the left, y from the top).
struct Rgba {
    int r, g, b, a;
};
inline Rgba at(const engine::Texture& image, int x, int y) {
    const uint32_t p = image.pixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255),
            static_cast<int>(p & 255)};
}

}  // namespace testing_support
