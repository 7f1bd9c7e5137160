#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace engine::ui {

// A line or block of text on a canvas.
class Text : public Component {
public:
    std::string text;
    Color color = Color::black();
    float fontSize = 48.0f;

    static void describe(SchemaBuilder<Text>& s);
};

}  // namespace engine::ui
