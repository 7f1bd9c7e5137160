#pragma once

#include <span>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
std::span<const EnumEntry<TextAnchor>> enumEntries(TextAnchor);

// A line or block of text on a canvas, placed in its rectangle by `alignment`. Lines break at
// "\n" and, with `wrap`, between words where the rectangle ends. `fontSize` is in reference
// pixels; `font` is a TrueType file under the assets folder.
class Text : public Component {
public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans-Bold.ttf";

    std::string text;
    Color color = Color::black();
    float fontSize = 48.0f;
    std::string font = kDefaultFont;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = true;
    bool raycastTarget = false;

    static void describe(SchemaBuilder<Text>& s);
};

}  // namespace engine::ui
