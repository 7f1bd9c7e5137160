/*
 * Follows text from line breaking to drawn pixels. wrapLines gets a fixed-width measure so that
 * its breaks can be counted by hand, while the font library renders with the shipped assets. A
 * missing font is checked twice: as an exception from a direct require, and as a single log line
 * while a scene keeps drawing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using testing::ElementsAre;

namespace {

// Every character is 10 pixels wide.
int tenEach(std::string_view s) { return static_cast<int>(s.size()) * 10; }

TEST(WrapLinesTest, LinesBreakAtNewlinesAndBetweenWordsAtTheWidth) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Width 0 leaves only newlines to break at. At width 100, "pull the" measures 80 and adding "
    // pins" would make 130, so the line ends there. A word wider than the limit stays whole on a
    // line of its own.
    const Case cases[] = {
        {"LEVEL 12", 0, {"LEVEL 12"}},
        {"TAP TO\nCONTINUE", 0, {"TAP TO", "CONTINUE"}},
        {"pull the pins in order", 100, {"pull the", "pins in", "order"}},
        {"unbreakablelongword here", 50, {"unbreakablelongword", "here"}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ui::wrapLines(c.text, c.width, tenEach), c.lines) << c.text;
}

TEST(FontLibraryTest, TextBecomesAWhitePictureWhoseAlphaIsTheGlyphs) {
    engine::ui::FontLibrary fonts(testing_support::shippedAssets());
    const auto one = fonts.render({engine::ui::Text::kDefaultFont, "Pinflow", 40, 0});
    const auto two = fonts.render({engine::ui::Text::kDefaultFont, "Pinflow\nPinflow", 40, 0});
    ASSERT_GT(one->width(), 60);
    EXPECT_GT(two->height(), one->height() * 3 / 2);
    size_t covered = 0;
    // Four bytes a pixel with alpha last: red stays 255 even where nothing is drawn, and alpha
    // alone tells ink from gap.
    for (size_t i = 0; i < one->pixels().size(); i += 4) {
        EXPECT_EQ(one->pixels()[i], 255);
        covered += one->pixels()[i + 3] > 128;
    }
    EXPECT_GT(covered, 200u);
    // Dividing by 4 gives pixels and by 2 half the picture, so a solid block in place of letters
    // fails.
    EXPECT_LT(covered, one->pixels().size() / 4 / 2);
}

TEST(FontLibraryTest, AMissingFontIsNamedOnceAndTheRestOfTheUiStillDraws) {
    engine::ui::FontLibrary fonts(testing_support::shippedAssets());
    EXPECT_THAT(
        [&] { fonts.require("fonts/Missing.ttf"); },
        testing::ThrowsMessage<engine::ui::FontError>(testing::HasSubstr(
            "cannot open the font '" + (testing_support::shippedAssets() / "fonts/Missing.ttf").string())));
    testing_support::RecordedWorld w(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bad", "components": [{"type": "Text", "text": "x", "font": "fonts/Missing.ttf"}]},
        {"name": "Good", "components": [{"type": "Text", "text": "y"}]}]}]})");
    testing_support::LogCapture log;
    w.world->frames(3);
    size_t reports = 0;
    for (const auto& line : log.lines()) reports += line.find("fonts/Missing.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    ASSERT_EQ(w.device().of("screen").size(), 3u);  // the good text, once a frame
}

}  // namespace
