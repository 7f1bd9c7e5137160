#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace engine::ui {

enum class ScaleMode {
    Fit,          // scale by min(width / 1080, height / 1920): the whole reference area stays visible
    MatchHeight,  // scale by height / 1920
    MatchWidth,   // scale by width / 1080
};
std::span<const EnumEntry<ScaleMode>> enumEntries(ScaleMode);

// The root of a UI: its descendants are laid out in reference pixels (1080 x 1920 unless told
// otherwise) and drawn over every camera, scaled to the screen. The canvas itself covers the
// whole screen, so anchors at its edges follow the screen's edges whatever its shape.
// Canvases draw in rising sortingOrder; with equal order, those of the active scene first, then
// those kept across scene loads (loading screens, ad overlays), each in hierarchy order.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::Fit;
    int sortingOrder = 0;

    // Screen pixels per reference pixel on a screen of this size.
    float scaleFor(glm::vec2 screenSize) const;

    static const std::vector<Canvas*>& live();

    static void describe(SchemaBuilder<Canvas>& s);
    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
