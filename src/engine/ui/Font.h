#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::ui {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class HorizontalAlign { Left, Center, Right };

// Breaks text into lines: at "\n", and between words where a line would grow wider than
// `maxWidth` (0 or less: no limit). A word wider than the limit gets a line of its own.
std::vector<std::string> wrapLines(std::string_view text, int maxWidth,
                                   const std::function<int(std::string_view)>& measure);

// TrueType fonts by file (under the assets folder) and pixel size, and text drawn with them.
class FontLibrary {
public:
    explicit FontLibrary(std::filesystem::path assetsDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Throws FontError naming the file when the font cannot be opened.
    void require(const std::string& font);

    struct Request {
        std::string font;
        std::string text;
        int pixelSize = 48;
        int wrapWidth = 0;  // pixels; 0: only "\n" breaks lines
        HorizontalAlign align = HorizontalAlign::Center;
        float lineSpacing = 1.0f;
    };
    // The text as a white picture whose alpha is the glyph coverage (tinted when drawn), lines
    // aligned within the widest. Throws FontError for a font that cannot be opened.
    std::shared_ptr<Texture> render(const Request& request);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
