#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace engine::ui {

// Where a UI element sits in its parent's rectangle, in reference pixels (y up):
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                 the point of the element (fractions of its own size) that is placed
//   anchoredPosition      the pivot's offset from the anchor box's matching point
//   size                  the element's size; with anchors apart, what is added to the anchor
//                         box (so 0 fills it exactly and -40 leaves 20 on each side)
// The object's Transform still applies on top, about the pivot: local position (x, y) moves the
// element, local scale scales it, rotation about z turns it, which is what tweens animate.
// An element with no RectTransform fills its parent.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    // Anchored at one point of the parent with a fixed size.
    void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Stretched over the parent with `inset` reference pixels left free on every side.
    void stretch(float inset = 0.0f) {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        size = {-2.0f * inset, -2.0f * inset};
    }

    static void describe(SchemaBuilder<RectTransform>& s);
};

}  // namespace engine::ui
