#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
class RenderTexture;
class Texture;
}  // namespace engine

namespace engine::ui {

// A coloured or textured rectangle on a canvas; `fillAmount` (0..1) shows its left part, as
// progress bars do. `spriteRect` picks a region of the texture (x, y, width, height in pixels
// from its top left; a zero size means all of it). A raycast target takes the pointer: buttons
// under it are not pressed.
class Image : public Component {
public:
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    float fillAmount = 1.0f;
    glm::vec4 spriteRect{0.0f};
    bool preserveAspect = false;
    bool raycastTarget = true;

    static void describe(SchemaBuilder<Image>& s);
};

// A texture shown as it is (a downloaded picture, a camera's picture), optionally a part of it:
// `uvRect` = (u, v, width, height) in fractions of the texture, v from the bottom.
class RawImage : public Component {
public:
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    // Shown instead of `texture` when set (from code): a camera's target, say.
    std::shared_ptr<RenderTexture> renderTexture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    static void describe(SchemaBuilder<RawImage>& s);
};

}  // namespace engine::ui
