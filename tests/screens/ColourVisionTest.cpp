#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "support/TestWorld.h"

// The five liquid types, as liquid and as a character's base, photographed and then seen as a
// player with each of the three common colour-vision deficiencies sees them (the full-severity
// simulation matrices of Machado, Oliveira and Fernandes, 2009, on linear RGB). Every pair of
// types must still differ by the marks drawn on them, whatever hue survives.

namespace {

constexpr int kWidth = 540, kHeight = 960, kTypes = 5;
constexpr float kUnit = kHeight / 8.0f;  // pixels a world unit: an orthographic size of 4

using Matrix = std::array<float, 9>;
struct Vision {
    const char* name;
    Matrix m;
};
constexpr Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia", {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f}},
    {"deuteranopia", {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f}},
    {"tritanopia", {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f}},
};

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// What a pixel looks like to `vision`, as relative luminance.
float seenLuminance(uint32_t pixel, const Vision& vision) {
    const float rgb[3] = {toLinear(static_cast<float>(pixel >> 24) / 255.0f),
                          toLinear(static_cast<float>(pixel >> 16 & 255) / 255.0f),
                          toLinear(static_cast<float>(pixel >> 8 & 255) / 255.0f)};
    float seen[3];
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(vision.m[i * 3] * rgb[0] + vision.m[i * 3 + 1] * rgb[1] + vision.m[i * 3 + 2] * rgb[2], 0.0f, 1.0f);
    return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}

// The shape of the marks in a patch: how much they cover, and how long their runs are across,
// down and along both diagonals, in pixels.
struct Marks {
    std::array<float, 5> values{};
    float distance(const Marks& o) const {
        float d = 0;
        // Coverage counts in tenths, runs in pixels: both scaled to a comparable few units.
        d += std::pow((values[0] - o.values[0]) * 40.0f, 2.0f);
        for (int i = 1; i < 5; ++i) d += std::pow(values[i] - o.values[i], 2.0f);
        return std::sqrt(d);
    }
};

Marks marksIn(const engine::Texture& picture, const Vision& vision, int x0, int y0, int x1, int y1) {
    const int w = x1 - x0, h = y1 - y0;
    std::vector<float> lum(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) lum[static_cast<size_t>(y * w + x)] = seenLuminance(picture.pixel(x0 + x, y0 + y), vision);
    std::vector<float> sorted = lum;
    std::sort(sorted.begin(), sorted.end());
    const float bright = sorted[sorted.size() * 9 / 10];
    auto mark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && lum[static_cast<size_t>(y * w + x)] < 0.72f * bright;
    };
    Marks m;
    int covered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) covered += mark(x, y);
    m.values[0] = static_cast<float>(covered) / static_cast<float>(w * h);
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int s = 0; s < 4; ++s) {
        int runs = 0, inRuns = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (mark(x, y)) {
                    ++inRuns;
                    if (!mark(x - steps[s][0], y - steps[s][1])) ++runs;
                }
        m.values[1 + s] = runs ? static_cast<float>(inRuns) / static_cast<float>(runs) : 0.0f;
    }
    return m;
}

std::string patchesScene() {
    std::ostringstream out;
    out << R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true,
            "orthographicSize": 4, "backgroundColor": "#20183c"}]},
        {"name": "Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]})";
    // Each type: a block of touching drops, and under it a character's base seen from the front.
    for (int t = 0; t < kTypes; ++t) {
        const float x = -1.8f + 0.9f * static_cast<float>(t);
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 4; ++col)
                out << R"(, {"name": "Drop", "position": [)" << x - 0.3f + 0.2f * col << ", " << 0.4f + 0.2f * row
                    << R"(, 0], "scale": [0.24, 0.24, 0.24], "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                        "material": "materials/liquid_type)" << t + 1 << R"("}]})";
        out << R"(, {"name": "Base", "position": [)" << x << R"(, -1.6, 0], "scale": [0.84, 1.0, 0.3],
                "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/base_type)" << t + 1
            << R"("}]})";
    }
    out << "]}";
    return out.str();
}

TEST(ColourVisionTest, EachLiquidTypeKeepsMarksOfItsOwnInEveryColourVision) {
    testing_support::TempDir assets;
    assets.write("scenes/Patches.json", patchesScene());
    std::filesystem::create_directory_symlink(testing_support::shippedAssets() / "resources", assets.path() / "resources");
    platform::GlWindow window(platform::WindowOptions{{kWidth, kHeight}, true, false});
    testing_support::TestWorld world(assets.path());
    world.engine().screen().setSize(kWidth, kHeight);
    engine::Renderer& renderer = app::addRenderer(world.engine(), engine::makeGlRenderDevice());
    world.loadScene("scenes/Patches.json");
    world.frames(1);
    const auto picture = renderer.captureScreen();
    const auto dir = std::filesystem::path(PINFLOW_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    engine::writePng(*picture, dir / "liquid_types.png");

    auto px = [](float worldX, float worldY) {
        return glm::ivec2(static_cast<int>(kWidth / 2.0f + worldX * kUnit), static_cast<int>(kHeight / 2.0f - worldY * kUnit));
    };
    struct Area {
        const char* what;
        float top, bottom;  // world y
        float halfWidth;
    };
    const Area areas[] = {{"liquid", 2.4f, 0.8f, 0.3f}, {"base", -1.2f, -2.0f, 0.32f}};
    for (const Vision& vision : kVisions)
        for (const Area& area : areas) {
            std::array<Marks, kTypes> marks;
            for (int t = 0; t < kTypes; ++t) {
                const float x = -1.8f + 0.9f * static_cast<float>(t);
                const glm::ivec2 a = px(x - area.halfWidth, area.top), b = px(x + area.halfWidth, area.bottom);
                marks[static_cast<size_t>(t)] = marksIn(*picture, vision, a.x, a.y, b.x, b.y);
            }
            for (int i = 0; i < kTypes; ++i)
                for (int j = i + 1; j < kTypes; ++j) {
                    const float d = marks[static_cast<size_t>(i)].distance(marks[static_cast<size_t>(j)]);
                    EXPECT_GT(d, 3.0f) << vision.name << ", " << area.what << ": types " << i + 1 << " and " << j + 1
                                       << " carry marks too much alike";
                }
        }
}

}  // namespace
