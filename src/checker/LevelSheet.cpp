/*
 * Builds one PNG with a cell for each report: a small picture of the level and its labels beneath.
 * drawSheet first sizes a Canvas for the whole grid, then for each report starts a LevelRun, lets
 * it settle, takes its frame and has Canvas::place shrink it into the cell. The font library turns
 * the labels into textures, which Canvas::text blends in below. The cells share the canvas and the
 * fonts, and the finished pixels go to the PNG writer once the last cell is drawn.
 */
#include "checker/LevelSheet.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "session/GameSession.h"
#include "checker/LevelChecker.h"
#include "checker/LevelRun.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

constexpr int kColumns = 6;
constexpr int kShrink = 3;         // a 540 x 960 picture becomes 180 x 320
constexpr int kLabelHeight = 78;   // three lines of text under each picture
constexpr int kGap = 6;
constexpr int kTitleSize = 20;
constexpr int kTextSize = 13;
constexpr double kFirstSettle = 1.0;  // as the checker waits before the first move

// Four bytes a pixel and no padding between rows, so pixel (x, y) starts at (y * width + x) * 4.
// Alpha is set to 255 at construction and the drawing methods write only the three colour bytes,
// which keeps the sheet opaque.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> rgba;

    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 28;
    }

    // The picture shrunk by kShrink (each pixel the mean of its block), its top left at (x, y).
    void place(const engine::Texture& picture, int x, int y) {
        // The division drops leftover columns and rows, so a block never reaches past the source.
        // Clipping covers only the right and bottom edges; x and y must not be negative.
        const int w = picture.width() / kShrink, h = picture.height() / kShrink;
        const auto& src = picture.pixels();
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                if (x + px >= width || y + py >= height) continue;
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int by = 0; by < kShrink; ++by)
                        for (int bx = 0; bx < kShrink; ++bx)
                            sum += src[(static_cast<size_t>(py * kShrink + by) * picture.width() + px * kShrink + bx) * 4 + c];
                    rgba[(static_cast<size_t>(y + py) * width + x + px) * 4 + c] = static_cast<uint8_t>(sum / (kShrink * kShrink));
                }
            }
    }

    // White text (its alpha the glyph coverage) laid in the given colour at (x, y).
    void text(const engine::Texture& glyphs, int x, int y, uint32_t colour) {
        const auto& src = glyphs.pixels();
        for (int py = 0; py < glyphs.height() && y + py < height; ++py)
            for (int px = 0; px < glyphs.width() && x + px < width; ++px) {
                const int a = src[(static_cast<size_t>(py) * glyphs.width() + px) * 4 + 3];
                uint8_t* d = &rgba[(static_cast<size_t>(y + py) * width + x + px) * 4];
                for (int c = 0; c < 3; ++c) {
                    const int value = static_cast<int>((colour >> (16 - 8 * c)) & 0xff);
                    // Coverage 128 of value 224 over the grey 28 gives (224 * 128 + 28 * 127) /
                    // 255 = 126; coverage 0 leaves the pixel as it was.
                    d[c] = static_cast<uint8_t>((value * a + d[c] * (255 - a)) / 255);
                }
            }
    }
};

std::string join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
    return text.empty() ? "-" : text;
}

}  // namespace

void drawSheet(const std::vector<LevelReport>& reports, const std::filesystem::path& file) {
    engine::ui::FontLibrary fonts(defaultAssetsDir());
    const int cellWidth = 540 / kShrink, pictureHeight = 960 / kShrink;
    const int cellHeight = pictureHeight + kLabelHeight;
    // Rounds up: 7 reports give (7 + 5) / 6 = 2 rows, so a sheet of 6 * 186 + 6 = 1122 by 2 * 404
    // + 6 = 814 pixels. No reports give 6 by 6 pixels of background.
    const int rows = (static_cast<int>(reports.size()) + kColumns - 1) / kColumns;
    const int columns = std::min(kColumns, static_cast<int>(reports.size()));
    Canvas sheet(std::max(1, columns * (cellWidth + kGap) + kGap), std::max(1, rows * (cellHeight + kGap) + kGap));
    auto label = [&](const std::string& text, int size, int wrap) {
        engine::ui::FontLibrary::Request request;
        request.font = engine::ui::Text::kDefaultFont;
        request.text = text;
        request.pixelSize = size;
        request.wrapWidth = wrap;
        request.align = engine::ui::HorizontalAlign::Left;
        return fonts.render(request);
    };
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& report = reports[i];
        // Report 7, counted from 0, lands in column 1 of row 1: x = 6 + 186 = 192, y = 6 + 404 =
        // 410.
        const int x = kGap + static_cast<int>(i % kColumns) * (cellWidth + kGap);
        const int y = kGap + static_cast<int>(i / kColumns) * (cellHeight + kGap);
        LevelRun run(report.level, true);
        run.settle(kFirstSettle);
        // Without a frame the picture area keeps the background and the labels are still drawn.
        if (const auto picture = run.frame()) sheet.place(*picture, x, y);
        const uint32_t verdict = report.passes ? 0x9be89b : 0xff7070;
        char result[96];
        std::snprintf(result, sizeof result, "%d stars, %d/%d win", report.bestStars(), report.ordersWith(Outcome::Win),
                      report.totalOrders());
        sheet.text(*label(std::to_string(report.level), kTitleSize, 0), x + 2, y + pictureHeight + 2, verdict);
        sheet.text(*label(result, kTextSize, 0), x + 36, y + pictureHeight + 7, verdict);
        // Starts 28 pixels below the picture, which leaves 50 of the 78 label pixels for the
        // wrapped lines.
        sheet.text(*label(join(report.mechanics), kTextSize, cellWidth - 4), x + 2, y + pictureHeight + 4 + kTitleSize + 4,
                   0xe0e0e0);
    }
    // The canvas gives up its pixels here, so nothing may be drawn on it afterwards.
    engine::writePng(engine::Texture(sheet.width, sheet.height, std::move(sheet.rgba)), file);
}

}  // namespace app
