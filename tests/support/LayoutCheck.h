#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {
class UiSystem;
}

namespace testing_support {

// What the page on top is expected to do with what lies under it.
enum class Cover {
    Opaque,  // a whole page: nothing under it shows through
    Dimmed,  // a pop-up: a dimmer of at least 55 % over what is under it
    None,    // an overlay (the HUD over a level): nothing to cover
};

// A screen box, in pixels with y up as the layout has them.
struct ScreenBox {
    glm::vec2 min{0.0f}, max{0.0f};
    bool overlaps(const ScreenBox& o, float gap = 0.0f) const {
        return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap && o.min.y < max.y + gap;
    }
};

// Checks the UI as laid out now for the engine's screen and says what is wrong, one line a
// fault naming the objects, empty when the page is sound:
// - a text's letters do not fit its rectangle, or come closer than a fifth of the font size to
//   the sides (an eighth above and below) of the panel or button they sit on;
// - two texts, a text and an icon, two buttons or a text and a button it is not part of overlap
//   (an icon and its label must leave two pixels between them);
// - the page on top does not cover what is under it as `cover` says.
// Only what the player sees is compared: elements hidden under a whole-screen cover are not, and
// a dimmed page's elements are compared among themselves, not with those under the dimmer.
std::vector<std::string> layoutFaults(engine::ui::UiSystem& ui, glm::vec2 screenSize, Cover cover);

// The boxes of the texts (their letters) and buttons of the UI under `prefix` (say
// "Canvas/HUD"), for checking them against the scene.
struct NamedBox {
    std::string path;
    ScreenBox box;
};
std::vector<NamedBox> shownBoxes(engine::ui::UiSystem& ui, const std::string& prefix);

}  // namespace testing_support
