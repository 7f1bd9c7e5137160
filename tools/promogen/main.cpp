// Draws the sample promotion images: a full-screen menu ad, the exit pop-up's picture and three
// promoted games, each a made-up game of the house. Every picture is drawn at the size and shape
// it is shown at in a 540 x 960 window, with soft edges and the game's own lettering, so it looks
// like a finished advert rather than a placeholder.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb shade(Rgb c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f)}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h * 3, 0.0f) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) set(x, y, mix(top, bottom, static_cast<float>(y) / static_cast<float>(h_ - 1)));
    }
    // A rounded rectangle with a soft edge; `sheen` lightens its upper half as the pages' panels do.
    void rounded(float x0, float y0, float x1, float y1, float radius, Rgb colour, float sheen = 0.0f, float alpha = 1.0f) {
        const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1), hx = 0.5f * (x1 - x0), hy = 0.5f * (y1 - y0);
        for (int y = std::max(0, static_cast<int>(y0) - 1); y < std::min(h_, static_cast<int>(y1) + 2); ++y)
            for (int x = std::max(0, static_cast<int>(x0) - 1); x < std::min(w_, static_cast<int>(x1) + 2); ++x) {
                const float qx = std::abs(static_cast<float>(x) + 0.5f - cx) - (hx - radius);
                const float qy = std::abs(static_cast<float>(y) + 0.5f - cy) - (hy - radius);
                const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
                const float cover = clamp01(0.5f - d) * alpha;
                if (cover <= 0.0f) continue;
                Rgb c = colour;
                const float up = (static_cast<float>(y) - y0) / std::max(1.0f, y1 - y0);
                if (sheen > 0.0f && up < 0.45f) c = mix(c, {1, 1, 1}, sheen * (1.0f - up / 0.45f));
                blend(x, y, c, cover);
            }
    }
    void disc(float cx, float cy, float radius, Rgb colour, float alpha = 1.0f) {
        rounded(cx - radius, cy - radius, cx + radius, cy + radius, radius, colour, 0.0f, alpha);
    }
    // A drop: a disc with a light spot where the light catches it.
    void drop(float cx, float cy, float radius, Rgb colour) {
        disc(cx, cy + radius * 0.12f, radius, shade(colour, 0.7f));
        disc(cx, cy, radius, colour);
        disc(cx - radius * 0.35f, cy - radius * 0.35f, radius * 0.28f, mix(colour, {1, 1, 1}, 0.75f));
    }
    // A soft shadow under a shape.
    void shadow(float x0, float y0, float x1, float y1, float radius) {
        for (int i = 6; i >= 1; --i) {
            const float grow = static_cast<float>(i) * 3.0f;
            rounded(x0 - grow, y0 - grow + 8.0f, x1 + grow, y1 + grow + 8.0f, radius + grow, {0, 0, 0}, 0.0f, 0.05f);
        }
    }
    // A text picture from the font library (white with the glyph coverage as alpha), tinted.
    void text(const engine::Texture& glyphs, float cx, float cy, Rgb colour) {
        const int x0 = static_cast<int>(cx) - glyphs.width() / 2, y0 = static_cast<int>(cy) - glyphs.height() / 2;
        for (int y = 0; y < glyphs.height(); ++y)
            for (int x = 0; x < glyphs.width(); ++x) {
                const float a = static_cast<float>(glyphs.pixel(x, y) & 0xffu) / 255.0f;
                if (a > 0.0f) blend(x0 + x, y0 + y, colour, a);
            }
    }
    void save(const std::filesystem::path& file) const {
        std::vector<uint8_t> rgba(static_cast<size_t>(w_) * h_ * 4, 255);
        for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i)
            for (size_t k = 0; k < 3; ++k) rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(clamp01(pixels_[i * 3 + k]) * 255.0f));
        engine::writePng(engine::Texture(w_, h_, std::move(rgba)), file);
        std::printf("wrote %s (%d x %d)\n", file.string().c_str(), w_, h_);
    }

private:
    void set(int x, int y, Rgb c) { blend(x, y, c, 1.0f); }
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 3];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }
    int w_, h_;
    std::vector<float> pixels_;
};

class Lettering {
public:
    explicit Lettering(const std::filesystem::path& assets) : fonts_(assets) {}
    std::shared_ptr<engine::Texture> operator()(const std::string& text, int size) {
        return fonts_.render({engine::ui::Text::kDefaultFont, text, size, 0, engine::ui::HorizontalAlign::Center, 1.0f});
    }

private:
    engine::ui::FontLibrary fonts_;
};

// A glass vessel with liquid behind a pin, and drops falling out under it: the house's games all
// look a little alike. `s` is its half width in pixels; `top` its top edge.
void vessel(Canvas& c, float cx, float top, float s, Rgb liquid) {
    const Rgb glass{0.82f, 0.9f, 1.0f}, pin{1.0f, 0.72f, 0.18f};
    const float wall = s * 0.12f, bottom = top + s * 1.9f;
    c.rounded(cx - s + wall, top + s * 0.8f, cx + s - wall, bottom, s * 0.12f, liquid, 0.18f);
    for (int i = 0; i < 4; ++i)  // a wavy surface
        c.disc(cx - s * 0.62f + static_cast<float>(i) * s * 0.42f, top + s * 0.82f, s * 0.22f, liquid);
    c.rounded(cx - s, top, cx - s + wall, bottom, wall * 0.5f, glass, 0.0f, 0.85f);
    c.rounded(cx + s - wall, top, cx + s, bottom, wall * 0.5f, glass, 0.0f, 0.85f);
    c.rounded(cx - s * 1.25f, bottom, cx + s * 1.1f, bottom + s * 0.16f, s * 0.08f, pin, 0.35f);
    c.disc(cx - s * 1.25f, bottom + s * 0.08f, s * 0.14f, {0.9f, 0.2f, 0.25f});
    for (int i = 0; i < 5; ++i)
        c.drop(cx - s * 0.5f + static_cast<float>(i) * s * 0.25f, bottom + s * 0.55f + static_cast<float>(i % 2) * s * 0.3f,
               s * 0.1f, liquid);
}

// A character waiting at the bottom for its colour: a rounded body with two eyes.
void friendFigure(Canvas& c, float cx, float bottom, float s, Rgb colour) {
    c.shadow(cx - s, bottom - s * 1.6f, cx + s, bottom, s * 0.7f);
    c.rounded(cx - s, bottom - s * 1.6f, cx + s, bottom, s * 0.7f, colour, 0.25f);
    for (float side : {-0.38f, 0.38f}) {
        c.disc(cx + side * s, bottom - s * 1.05f, s * 0.2f, {1, 1, 1});
        c.disc(cx + side * s + s * 0.04f, bottom - s * 1.02f, s * 0.1f, {0.12f, 0.08f, 0.2f});
    }
}

// A play button: a glossy green pill with its label.
void playButton(Canvas& c, Lettering& letters, float cx, float cy, float w, float h, const std::string& label) {
    c.shadow(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h / 2);
    c.rounded(cx - w / 2, cy - h / 2 + h * 0.1f, cx + w / 2, cy + h / 2 + h * 0.1f, h / 2, {0.2f, 0.6f, 0.32f});
    c.rounded(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h / 2, {0.29f, 0.84f, 0.43f}, 0.3f);
    c.text(*letters(label, static_cast<int>(h * 0.46f)), cx, cy, {0.23f, 0.14f, 0.44f});
}

// A title with a darker copy under it, so it reads over any background.
void title(Canvas& c, Lettering& letters, const std::string& text, float cx, float cy, int size, Rgb colour) {
    const auto glyphs = letters(text, size);
    c.text(*glyphs, cx + 3, cy + 4, {0.1f, 0.05f, 0.2f});
    c.text(*glyphs, cx, cy, colour);
}

struct Game {
    const char* name;
    Rgb top, bottom, liquid, figure;
};

// A promoted game's picture, portrait as the interstitial shows it (the menu's tile shows it
// whole, smaller).
void gamePicture(const Game& g, Lettering& letters, const std::filesystem::path& file) {
    Canvas c(450, 750);
    c.gradient(g.top, g.bottom);
    for (int i = 0; i < 6; ++i)  // soft lights in the background
        c.disc(60.0f + static_cast<float>(i * 71 % 330), 120.0f + static_cast<float>(i * 113 % 420), 40.0f + static_cast<float>(i % 3) * 18.0f,
               {1, 1, 1}, 0.06f);
    title(c, letters, g.name, 225, 90, 52, {1.0f, 0.85f, 0.25f});
    vessel(c, 225, 170, 95, g.liquid);
    friendFigure(c, 225, 600, 62, g.figure);
    playButton(c, letters, 225, 675, 300, 86, "PLAY FREE");
    c.save(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: promogen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Lettering letters(PROMOGEN_ASSETS_DIR);

    // The menu ad: the page's picture frame, 940 x 1580 reference pixels.
    Canvas menu(470, 790);
    menu.gradient({0.16f, 0.10f, 0.38f}, {0.55f, 0.20f, 0.55f});
    for (int i = 0; i < 8; ++i)
        menu.disc(40.0f + static_cast<float>(i * 97 % 400), 80.0f + static_cast<float>(i * 151 % 560), 30.0f + static_cast<float>(i % 4) * 14.0f,
                  {1, 1, 1}, 0.05f);
    title(menu, letters, "DROP DASH", 235, 80, 62, {1.0f, 0.85f, 0.25f});
    menu.text(*letters("pull a pin, fill a friend", 24), 235, 130, {0.91f, 0.87f, 1.0f});
    vessel(menu, 150, 190, 80, {0.2f, 0.8f, 0.9f});
    vessel(menu, 330, 230, 70, {1.0f, 0.4f, 0.55f});
    friendFigure(menu, 150, 620, 58, {0.2f, 0.8f, 0.9f});
    friendFigure(menu, 330, 620, 58, {1.0f, 0.4f, 0.55f});
    playButton(menu, letters, 235, 712, 320, 92, "PLAY NOW");
    menu.save(folder / "menu-ad.png");

    // The exit pop-up's picture: its frame, 820 x 860 reference pixels.
    Canvas exit(410, 430);
    exit.gradient({0.10f, 0.45f, 0.30f}, {0.05f, 0.20f, 0.15f});
    title(exit, letters, "PIPE PARTY", 205, 52, 44, {1.0f, 0.85f, 0.25f});
    vessel(exit, 120, 100, 62, {0.95f, 0.4f, 0.3f});
    vessel(exit, 290, 100, 62, {0.4f, 0.6f, 1.0f});
    playButton(exit, letters, 205, 380, 240, 66, "TRY IT");
    exit.save(folder / "exit-ad.png");

    const Game games[] = {
        {"LAVA LANES", {0.9f, 0.35f, 0.3f}, {0.3f, 0.1f, 0.1f}, {1.0f, 0.55f, 0.15f}, {1.0f, 0.55f, 0.15f}},
        {"GARDEN FLOW", {0.3f, 0.75f, 0.4f}, {0.1f, 0.25f, 0.12f}, {0.5f, 0.85f, 1.0f}, {0.98f, 0.9f, 0.4f}},
        {"DEEP BLUE", {0.35f, 0.5f, 0.95f}, {0.1f, 0.15f, 0.35f}, {0.4f, 1.0f, 0.8f}, {0.4f, 1.0f, 0.8f}},
    };
    for (int i = 0; i < 3; ++i) gamePicture(games[i], letters, folder / ("game-" + std::to_string(i + 1) + ".png"));
    return 0;
}
