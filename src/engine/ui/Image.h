#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
class Texture;
}  // namespace engine

namespace engine::ui {

// A coloured or textured rectangle on a canvas; `fillAmount` (0..1) shows a part of it, as
// progress bars do.
class Image : public Component {
public:
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    float fillAmount = 1.0f;

    static void describe(SchemaBuilder<Image>& s);
};

}  // namespace engine::ui
