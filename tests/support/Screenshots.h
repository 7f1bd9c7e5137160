#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace platform {
class GlWindow;
}
namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace testing_support {

struct Pixel {
    int r, g, b;
};

// Draws an engine's frames off-screen (no display or GPU needed) and writes them as PNG files
// under the build tree's screenshots/ folder. It holds the drawing context, so it must outlive
// the engine it draws: make it first.
class Screenshots {
public:
    Screenshots(int width, int height);
    ~Screenshots();
    // Gives the engine a renderer on this context.
    void attach(engine::Engine& engine);

    // Runs one frame and writes it as `name`; returns the frame.
    std::shared_ptr<engine::Texture> shoot(const std::string& name);

    static Pixel at(const engine::Texture& image, int x, int y);
    // Pixels in a box (x, y from the top left) that pass a test.
    template <class Test>
    static int count(const engine::Texture& image, int x0, int y0, int x1, int y1, Test test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(image, x, y));
        return n;
    }
    static bool yellow(Pixel p) { return p.r > 200 && p.g > 160 && p.b < 120; }

private:
    std::unique_ptr<platform::GlWindow> window_;
    int width_, height_;
    engine::Engine* engine_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
};

}  // namespace testing_support
