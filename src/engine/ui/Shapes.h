#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/DrawList.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace engine::ui {

struct UiNode;

// A rounded rectangle filling the element: the face of a page, a button or a badge, with a soft
// drop shadow under it, an optional edge, a darker lip below for a pressable look and a light
// sheen over its upper half. Sizes are in reference pixels. A Button on the same object tints it.
//   {"type": "Panel", "color": "#4ad66d", "cornerRadius": 40, "depth": 12, "sheen": 0.18}
class Panel : public Component {
public:
    Color color = Color::white();
    float cornerRadius = 40.0f;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec2 shadowOffset{0.0f, -12.0f};
    float shadowBlur = 28.0f;
    Color edgeColor = Color::clear();
    float edgeWidth = 0.0f;
    float depth = 0.0f;  // the lip under the face, drawn in a darker shade of `color`
    float sheen = 0.0f;  // 0..1: how light the upper half is
    bool raycastTarget = true;

    static void describe(SchemaBuilder<Panel>& s);
};

enum class IconShape {
    Star,
    Coin,
    Retry,
    Skip,
    Next,
    Settings,
    Sound,
    SoundOff,
    Music,
    Vibration,
    Hand,
    Home,
    Close,
    Play,
};
std::span<const EnumEntry<IconShape>> enumEntries(IconShape);

// A small picture drawn from shapes in the largest square centred in the element: a star (its
// notches show what lies behind), a coin, and the usual control symbols. `outlineWidth` (a
// fraction of the icon's half size) draws it on a slightly larger copy in `outlineColor`; the
// shadow is a copy moved by `shadowOffset` reference pixels.
//   {"type": "Icon", "shape": "Star", "color": "#ffd23f", "outlineColor": "#a8660b", "outlineWidth": 0.1}
class Icon : public Component {
public:
    IconShape shape = IconShape::Star;
    Color color = Color::white();
    Color outlineColor = Color::clear();
    float outlineWidth = 0.0f;
    Color shadowColor = Color::clear();
    glm::vec2 shadowOffset{0.0f, -8.0f};
    bool raycastTarget = false;

    static void describe(SchemaBuilder<Icon>& s);
};

// Triangles for a panel or an icon laid out as `node`, tinted by `tint` (a held button).
// `opaque`, when given, is set to where the panel's face is opaque, or to nothing.
void drawPanel(const Panel& panel, const UiNode& node, Color tint, std::vector<ScreenVertex>& out,
               OpaqueArea* opaque = nullptr);
void drawIcon(const Icon& icon, const UiNode& node, Color tint, std::vector<ScreenVertex>& out);

}  // namespace engine::ui
