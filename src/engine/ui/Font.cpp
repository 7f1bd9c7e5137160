/*
 * Turns text into a white texture whose alpha channel holds the glyphs. FontLibrary::render wraps
 * the text into lines, has SDL_ttf draw each one to its own surface, and merges their alpha into
 * one image. Fonts are opened once per file and size and stay open until the library object is
 * destroyed. A shared count starts SDL_ttf with the first FontLibrary and shuts it down with the
 * last.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/render/Texture.h"
#include "engine/ui/TtfLibrary.h"

namespace engine::ui {
namespace {

// SDL_ttf is started once for all libraries alive at a time.
int g_ttfUsers = 0;

// Fills lines greedily. With 10 pixels a character and maxWidth 100, "tap here to play" breaks
// before "to", as "tap here to" would take 110. Runs of spaces shrink to one, and spaces at the
// ends vanish.
void appendWords(std::string_view paragraph, int maxWidth,
                 const std::function<int(std::string_view)>& measure, std::vector<std::string>& out) {
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        const size_t start = paragraph.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The check for an empty line lets a word wider than maxWidth stand whole on a line of its
        // own, with no blank line before it.
        if (!line.empty() && maxWidth > 0 && measure(candidate) > maxWidth) {
            out.push_back(line);
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        i = end;
    }
    // Also reached for an empty paragraph, which keeps its blank line.
    out.push_back(line);
}

}  // namespace

// Returns at least one line, even for empty text; render relies on this when it computes
// lines.size() - 1. "a\n" gives "a" and an empty line. With maxWidth 0 or less, paragraphs keep
// their spaces as written.
std::vector<std::string> wrapLines(std::string_view text, int maxWidth,
                                   const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (maxWidth > 0) appendWords(paragraph, maxWidth, measure, lines);
        else lines.emplace_back(paragraph);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

struct FontLibrary::Impl {
    const TtfLibrary* ttf = nullptr;
    std::filesystem::path assetsDir;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;

    TTF_Font* open(const std::string& font, int size) {
        const auto key = std::make_pair(font, size);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        const std::filesystem::path file = assetsDir / font;
        TTF_Font* f = ttf->openFont(file.string().c_str(), size);
        // Thrown before the map is changed, so a failed font is not remembered and the next call
        // tries again.
        if (!f) throw FontError("cannot open the font '" + file.string() + "': " + TTF_GetError());
        fonts.emplace(key, f);
        return f;
    }
};

FontLibrary::FontLibrary(std::filesystem::path assetsDir) : impl_(std::make_unique<Impl>()) {
    impl_->assetsDir = std::move(assetsDir);
    std::string why;
    impl_->ttf = ttfLibrary(why);
    if (!impl_->ttf) throw FontError(why);
    if (g_ttfUsers++ == 0 && impl_->ttf->init() != 0) {
        // The destructor does not run when a constructor throws, so the count is taken back here.
        --g_ttfUsers;
        throw FontError(std::string("the font library does not start: ") + TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before SDL_ttf quits.
    for (auto& [key, font] : impl_->fonts) impl_->ttf->closeFont(font);
    if (--g_ttfUsers == 0) impl_->ttf->quit();
}

// Opening at an arbitrary size makes an unusable font file throw here rather than at the first
// render.
void FontLibrary::require(const std::string& font) { impl_->open(font, 32); }

std::shared_ptr<Texture> FontLibrary::render(const Request& r) {
    const TtfLibrary& ttf = *impl_->ttf;
    TTF_Font* font = impl_->open(r.font, std::clamp(r.pixelSize, 1, 1000));
    auto measure = [&ttf, font](std::string_view s) {
        int w = 0, h = 0;
        ttf.sizeUtf8(font, std::string(s).c_str(), &w, &h);
        return w;
    };
    const std::vector<std::string> lines = wrapLines(r.text, r.wrapWidth, measure);
    const int lineHeight = std::max(1, static_cast<int>(std::lround(ttf.fontLineSkip(font) * r.lineSpacing)));
    const int fontHeight = ttf.fontHeight(font);

    std::vector<SDL_Surface*> surfaces;
    int width = 1;
    for (const std::string& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            SDL_Surface* rendered = ttf.renderUtf8Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (rendered) {
                // RGBA32 means the byte order R, G, B, A in memory on every platform, so alpha is
                // at offset 3 below.
                s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(rendered);
            }
        }
        if (s) width = std::max(width, s->w);
        // Null entries are kept so that the index stays the line number and a blank line keeps its
        // height.
        surfaces.push_back(s);
    }
    const int height = std::max(1, lineHeight * static_cast<int>(lines.size() - 1) + std::max(fontHeight, 1));
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Transparent pixels are white too, so filtering at glyph edges does not mix in black.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t n = 0; n < surfaces.size(); ++n) {
        SDL_Surface* s = surfaces[n];
        if (!s) continue;
        // width is at least as large as each surface's, so x0 is never negative.
        const int x0 = r.align == HorizontalAlign::Left    ? 0
                       : r.align == HorizontalAlign::Right ? width - s->w
                                                           : (width - s->w) / 2;
        const int y0 = static_cast<int>(n) * lineHeight;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && y0 + y < height; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) +
                              static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const size_t at =
                    (static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0 + x)) *
                    4;
                // Tight line spacing can make surfaces overlap; taking the larger alpha keeps a
                // line's empty rows from erasing the glyphs above.
                rgba[at + 3] = std::max(rgba[at + 3], row[static_cast<size_t>(x) * 4 + 3]);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

}  // namespace engine::ui
