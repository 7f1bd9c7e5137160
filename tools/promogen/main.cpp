// Draws the sample promotion images: a full-screen menu ad, the exit pop-up's banner and three
// promoted-game tiles, each a made-up game of the house in flat colours.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace {

struct Rgb {
    float r, g, b;
};

// Blends linearly: t = 0 gives a, t = 1 gives b, and t = 0.5 the midpoint of each channel.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
public:
    // Every byte starts at 255, which makes a new canvas opaque white.
    Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h * 4, 255) {}

    void gradient(Rgb top, Rgb bottom) {
        // Dividing by h_ - 1 makes the last row exactly the bottom colour; the height must be at
        // least 2.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) put(x, y, mix(top, bottom, static_cast<float>(y) / static_cast<float>(h_ - 1)));
    }
    void disc(float cx, float cy, float radius, Rgb colour) {
        // Visits only pixels on the canvas, so a disc partly outside it is clipped without further
        // checks.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
                if (d <= radius) put(x, y, colour);
            }
    }
    // The right and lower edges are exclusive, and the box is clipped to the canvas: x from 70 to
    // 470 fills columns 70 to 469.
    void box(int x0, int y0, int x1, int y1, Rgb colour) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) put(x, y, colour);
    }
    void save(const std::filesystem::path& file) const {
        engine::writePng(engine::Texture(w_, h_, pixels_), file);
        std::printf("wrote %s (%d x %d)\n", file.string().c_str(), w_, h_);
    }

private:
    // Does not check bounds; the drawing methods above pass only coordinates on the canvas.
    // Channels must lie between 0 and 1, and fractions are cut off: 0.5 becomes 127.
    void put(int x, int y, Rgb c) {
        // Rows are stored one after another, four bytes a pixel: on a 540 wide canvas, x = 2, y =
        // 1 starts at byte 2168.
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = static_cast<uint8_t>(c.r * 255.0f);
        p[1] = static_cast<uint8_t>(c.g * 255.0f);
        p[2] = static_cast<uint8_t>(c.b * 255.0f);
        p[3] = 255;
    }
    int w_, h_;
    std::vector<uint8_t> pixels_;
};

// A vessel with a pin and drops falling out of it: the house's games all look a little alike.
void vessel(Canvas& c, int cx, int top, int size, Rgb liquid) {
    const Rgb glass{0.85f, 0.92f, 1.0f}, pin{0.95f, 0.75f, 0.2f};
    // All parts scale with size, in whole-number division. For cx = 270, top = 220 and size = 160,
    // the walls span x 110 to 130 and 410 to 430, and y 220 to 540.
    c.box(cx - size, top, cx - size + size / 8, top + size * 2, glass);
    c.box(cx + size - size / 8, top, cx + size, top + size * 2, glass);
    // Starts halfway down, between the walls, so the vessel looks half full.
    c.box(cx - size + size / 8, top + size, cx + size - size / 8, top + size * 2, liquid);
    c.box(cx - size - size / 3, top + size * 2, cx + size + size / 3, top + size * 2 + size / 6, pin);
    // Five drops spread evenly below the pin, every second one lower. In the same example they sit
    // at x 190, 230, 270, 310 and 350, at y 620 or 660.
    for (int i = 0; i < 5; ++i)
        c.disc(static_cast<float>(cx - size / 2 + i * size / 4), static_cast<float>(top + size * 2 + size / 2 + (i % 2) * size / 4),
               static_cast<float>(size) / 10.0f, liquid);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: promogen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    Canvas menu(540, 960);
    menu.gradient({0.16f, 0.10f, 0.38f}, {0.55f, 0.20f, 0.55f});
    vessel(menu, 270, 220, 160, {0.2f, 0.8f, 0.9f});
    // Centred on the vessel above: 70 and 470 lie equally far from 270.
    menu.box(70, 780, 470, 880, {1.0f, 0.82f, 0.25f});
    menu.save(folder / "menu-ad.png");

    Canvas exit(800, 450);
    exit.gradient({0.10f, 0.45f, 0.30f}, {0.05f, 0.20f, 0.15f});
    // The two pins reach 133 pixels either side of their centres, to x = 333 and from x = 467, so
    // the vessels stay apart.
    vessel(exit, 200, 60, 100, {0.95f, 0.4f, 0.3f});
    vessel(exit, 600, 60, 100, {0.4f, 0.6f, 1.0f});
    exit.save(folder / "exit-ad.png");

    // Each pair holds the top and bottom colour of one tile's gradient.
    const Rgb tiles[][2] = {{{0.9f, 0.35f, 0.3f}, {0.3f, 0.1f, 0.1f}},
                            {{0.3f, 0.75f, 0.4f}, {0.1f, 0.25f, 0.12f}},
                            {{0.35f, 0.5f, 0.95f}, {0.1f, 0.15f, 0.35f}}};
    for (int i = 0; i < 3; ++i) {
        Canvas tile(256, 256);
        tile.gradient(tiles[i][0], tiles[i][1]);
        vessel(tile, 128, 30, 60, {1.0f, 0.95f, 0.6f});
        // File numbers start at 1, so the tiles are game-1.png to game-3.png.
        tile.save(folder / ("game-" + std::to_string(i + 1) + ".png"));
    }
    return 0;
}
