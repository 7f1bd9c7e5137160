#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Canvas;
class Icon;
class Image;
class Panel;
class RawImage;
class RectTransform;
class Text;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an element lands inside its parent's rectangle (both in the parent's local units): the
// pivot's position and the element's own rectangle around its pivot. With no RectTransform the
// element fills the parent.
struct Placement {
    glm::vec2 pivotPosition;
    Rect local;
};
Placement place(const Rect& parent, const RectTransform* rect);

// One shown object under a canvas, with what it carries.
struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    float canvasScale = 1.0f;
    glm::mat3 toScreen{1.0f};  // element-local units to screen pixels (y up)
    Rect rect;                 // the element's rectangle in its local units
    Image* image = nullptr;
    RawImage* rawImage = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Panel* panel = nullptr;
    Icon* icon = nullptr;
    // True when the pointer stops here: a raycast-target graphic or a button.
    bool takesPointer = false;
};

// Every shown canvas laid out for one screen size, in drawing order (back to front).
class UiLayout {
public:
    void build(glm::vec2 screenSize);
    const std::vector<UiNode>& nodes() const { return nodes_; }

    // The top-most node at a screen point that takes the pointer, or null.
    const UiNode* hit(glm::vec2 screenPoint) const;
    // The live button that a hit on `node` presses: on the node or its nearest ancestor under
    // the same canvas.
    static Button* buttonOf(const UiNode& node);

private:
    void addTree(GameObject& object, const Canvas& canvas, float scale, const glm::mat3& parentToScreen,
                 const Rect& parentRect, bool isCanvas);

    std::vector<UiNode> nodes_;
};

}  // namespace engine::ui
