/*
 * Turns the nodes of the laid-out UI into screen boxes and reports, one string a fault, where
 * letters, icons and buttons collide, leave their place or show through a weak cover. layoutFaults
 * makes three passes: it finds where the top layer starts, gathers that layer's letters, icons and
 * buttons as Items, then compares the Items pair by pair. The node list is read as draw order, so
 * a later index lies on top. Letters are measured from the pixels of their rendered picture, not
 * from the text's rectangle, and shownBoxes shares that measurement.
 */
#include "support/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {
namespace {

using engine::ui::UiNode;

// All four corners go through the matrix, because under a rotation any of them can be the
// outermost. The result is the upright box around the turned shape, so it can be larger than the
// shape itself.
ScreenBox screenBoxOf(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b) {
    // Starts inside out, so that the first corner replaces both ends.
    ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec2 corner : {a, b, glm::vec2(a.x, b.y), glm::vec2(b.x, a.y)}) {
        const glm::vec2 p(toScreen * glm::vec3(corner, 1.0f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

ScreenBox rectOf(const UiNode& node) { return screenBoxOf(node.toScreen, node.rect.min, node.rect.max); }

// Half a pixel of slack on each side absorbs rounding: on a screen 540 wide, a box from 0.4 to
// 539.6 still covers it.
bool coversScreen(const ScreenBox& box, glm::vec2 screen) {
    return box.min.x <= 0.5f && box.min.y <= 0.5f && box.max.x >= screen.x - 0.5f && box.max.y >= screen.y - 0.5f;
}

// How opaque a node's own face is over the whole of its rectangle (0 when it has none).
float faceAlpha(const UiNode& node) {
    if (node.image) {
        // The transparency inside a texture is not looked at, so a textured image counts as no
        // cover at all, and neither does a partly filled one.
        if (node.image->texture || node.image->fillAmount < 1.0f) return 0.0f;
        return node.image->color.a;
    }
    if (node.rawImage) return node.rawImage->color.a;
    return 0.0f;
}

// The letters of a text as drawn: the picture the UI would draw, placed as it places it, cut to
// the pixels that carry ink. Null for a text with nothing to see.
std::optional<ScreenBox> inkOf(engine::ui::UiSystem& ui, const UiNode& node, int* pixelSizeOut) {
    const engine::ui::Text& text = *node.text;
    if (text.text.empty() || text.color.a < 0.05f) return std::nullopt;
    // The text is rendered at its real size on screen: font size 30 at a canvas scale of 0.5 gives
    // 15 pixels, and never less than 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * node.canvasScale)));
    const int wrapWidth =
        text.wrap ? std::max(1, static_cast<int>(std::floor(node.rect.size().x * node.canvasScale))) : 0;
    const auto image =
        ui.fonts().render({text.font, text.text, pixelSize, wrapWidth, engine::ui::horizontalAlignOf(text.alignment), text.lineSpacing});
    if (!image || image->width() == 0 || image->height() == 0) return std::nullopt;
    // The bounds start inside out, so x1 is still -1 after the loop when no pixel had enough ink.
    // The low byte of a pixel is its alpha; only values above 96 of 255 count, which keeps the
    // faint fringe of smoothed letters out of the box.
    int x0 = image->width(), x1 = -1, y0 = image->height(), y1 = -1;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            if ((image->pixel(x, y) & 0xffu) > 96u) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    // The picture is in pixels but the node's rectangle is in canvas units, so its size is divided
    // by the scale before it is placed.
    const glm::vec2 size = glm::vec2(image->width(), image->height()) / node.canvasScale;
    const engine::ui::Rect& r = node.rect;
    const auto h = engine::ui::horizontalAlignOf(text.alignment);
    glm::vec2 at;
    at.x = h == engine::ui::HorizontalAlign::Left    ? r.min.x
           : h == engine::ui::HorizontalAlign::Right ? r.max.x - size.x
                                                     : r.center().x - size.x * 0.5f;
    // With y up, 2 puts the picture against the top of the rectangle, 0 against the bottom, and
    // anything else in the middle.
    const int v = engine::ui::verticalPlaceOf(text.alignment);
    at.y = v == 2 ? r.max.y - size.y : v == 0 ? r.min.y : r.center().y - size.y * 0.5f;
    const float s = node.canvasScale;
    // Picture rows count downwards while y goes up, so the last ink row gives the lower edge; the
    // + 1 takes in that row's full height. A picture 20 high at y 100 and scale 1, with ink in
    // rows 4 to 15, gives 104 to 116.
    const glm::vec2 a(at.x + static_cast<float>(x0) / s, at.y + size.y - static_cast<float>(y1 + 1) / s);
    const glm::vec2 b(at.x + static_cast<float>(x1 + 1) / s, at.y + size.y - static_cast<float>(y0) / s);
    if (pixelSizeOut) *pixelSizeOut = pixelSize;
    return screenBoxOf(node.toScreen, a, b);
}

// The walk starts at the parent, so an object is not its own ancestor, and a null object has none.
bool isAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
    for (const engine::GameObject* o = object ? object->parent() : nullptr; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The face a text sits on (a panel, a button or a plain coloured rectangle): the last one drawn
// before it, or on its own object, under the middle of its letters, in its own layer (from
// `layerStart`), not counting whole-screen ones.
const UiNode* faceUnder(const std::vector<UiNode>& nodes, size_t index, size_t layerStart, const ScreenBox& ink,
                        glm::vec2 screen) {
    const glm::vec2 middle = (ink.min + ink.max) * 0.5f;
    // Walks back from the text's own node to `layerStart` inclusive; index 5 with start 3 visits
    // 5, 4, 3. Decrementing inside the condition lets the unsigned index reach 0 without another
    // pass.
    for (size_t i = index + 1; i-- > layerStart;) {
        const UiNode& n = nodes[i];
        const bool plainFace = n.image && !n.image->texture && n.image->color.a > 0.05f;
        if (!n.panel && !n.button && !plainFace) continue;
        const ScreenBox r = rectOf(n);
        if (coversScreen(r, screen)) continue;
        if (middle.x >= r.min.x && middle.x <= r.max.x && middle.y >= r.min.y && middle.y <= r.max.y) return &n;
    }
    return nullptr;
}

// `node` is an index into the layout's node list. `box` holds the ink of a text, the centred
// square of an icon or the whole rectangle of a button.
struct Item {
    enum Kind { Text, Icon, Button } kind;
    size_t node;
    ScreenBox box;
};

const char* kindName(Item::Kind k) { return k == Item::Text ? "text" : k == Item::Icon ? "icon" : "button"; }

std::string describe(const std::vector<UiNode>& nodes, const Item& item) {
    std::string name = std::string(kindName(item.kind)) + " " + nodes[item.node].object->path();
    if (item.kind == Item::Text) name += " \"" + nodes[item.node].text->text + "\"";
    return name;
}

// Rounds to whole pixels for reading, so two boxes reported as overlapping by a fraction can print
// the same edge.
std::string box(const ScreenBox& b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%.0f,%.0f - %.0f,%.0f]", b.min.x, b.min.y, b.max.x, b.max.y);
    return buffer;
}

}  // namespace

std::vector<std::string> layoutFaults(engine::ui::UiSystem& ui, glm::vec2 screen, Cover cover) {
    const std::vector<UiNode>& nodes = ui.layout().nodes();
    std::vector<std::string> faults;

    // What the player sees starts at the last opaque whole-screen face; the top layer at the last
    // whole-screen face of any strength (a pop-up's dimmer).
    size_t firstSeen = 0, topLayer = 0;
    float topAlpha = 0.0f;
    // topAlpha ends as the strength of the last cover alone, not of all covers together: an opaque
    // page followed by a 0.6 dimmer leaves 0.6, which passes as Dimmed but not as Opaque. With no
    // cover it stays 0.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const float alpha = faceAlpha(nodes[i]);
        if (alpha <= 0.05f || !coversScreen(rectOf(nodes[i]), screen)) continue;
        if (alpha >= 0.99f) firstSeen = i;
        topLayer = i;
        topAlpha = alpha;
    }
    if (cover == Cover::Opaque && topAlpha < 0.99f)
        faults.push_back("the page lets what is under it show through (top cover " +
                         std::to_string(static_cast<int>(topAlpha * 100)) + " %)");
    if (cover == Cover::Dimmed && topAlpha < 0.55f)
        faults.push_back("the pop-up has no dimmer over what is under it (top cover " +
                         std::to_string(static_cast<int>(topAlpha * 100)) + " %)");

    std::vector<Item> items;
    // With an opaque page at node 0 and a dimmer at node 40, gathering starts at 40, so the page
    // beneath is not compared with the pop-up.
    const size_t layerStart = std::max(firstSeen, topLayer);
    for (size_t i = layerStart; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const ScreenBox whole = rectOf(node);
        // Scaled down to nothing: not on screen yet (a control that pops in late).
        if (whole.max.x - whole.min.x < 1.0f || whole.max.y - whole.min.y < 1.0f) continue;
        if (node.text) {
            int pixelSize = 0;
            const std::optional<ScreenBox> ink = inkOf(ui, node, &pixelSize);
            if (!ink) continue;
            items.push_back({Item::Text, i, *ink});
            const ScreenBox own = rectOf(node);
            // One pixel of slack on each side allows for the rounding of the font size and the
            // picture.
            if (ink->min.x < own.min.x - 1.0f || ink->max.x > own.max.x + 1.0f || ink->min.y < own.min.y - 1.0f ||
                ink->max.y > own.max.y + 1.0f)
                faults.push_back(describe(nodes, items.back()) + ": its letters " + box(*ink) +
                                 " leave its rectangle " + box(own));
            if (const UiNode* face = faceUnder(nodes, i, layerStart, *ink, screen)) {
                const ScreenBox f = rectOf(*face);
                // The margins grow with the letters: at 40 pixels they are 8 at the sides and 5
                // above and below.
                const float side = 0.2f * static_cast<float>(pixelSize), edge = 0.125f * static_cast<float>(pixelSize);
                if (ink->min.x < f.min.x + side || ink->max.x > f.max.x - side || ink->min.y < f.min.y + edge ||
                    ink->max.y > f.max.y - edge)
                    faults.push_back(describe(nodes, items.back()) + ": its letters " + box(*ink) +
                                     " crowd the edge of " + face->object->path() + " " + box(f));
            }
        }
        // An icon is taken as the largest centred square in its rectangle: one of 100 x 60 counts
        // as the middle 60 x 60.
        if (node.icon) items.push_back({Item::Icon, i, [&] {
                                            const ScreenBox r = rectOf(node);
                                            const float half = 0.5f * std::min(r.max.x - r.min.x, r.max.y - r.min.y);
                                            const glm::vec2 c = (r.min + r.max) * 0.5f;
                                            return ScreenBox{c - glm::vec2(half), c + glm::vec2(half)};
                                        }()});
        // A button over the whole screen is a backdrop (tap anywhere), not a control beside others.
        if (node.button && !coversScreen(whole, screen)) items.push_back({Item::Button, i, whole});
    }

    for (size_t a = 0; a < items.size(); ++a)
        for (size_t b = a + 1; b < items.size(); ++b) {
            const Item& p = items[a];
            const Item& q = items[b];
            const engine::GameObject* po = nodes[p.node].object;
            const engine::GameObject* qo = nodes[q.node].object;
            // A label lies on its own button by design, so parts of one object and nested objects
            // are not compared.
            if (po == qo || isAncestor(po, qo) || isAncestor(qo, po)) continue;
            if (p.kind == Item::Icon && q.kind == Item::Icon) continue;  // a star's slot and the like
            // An icon beside its label must not even touch it; anything else must not overlap.
            const bool iconAndText = (p.kind == Item::Icon && q.kind == Item::Text) ||
                                     (p.kind == Item::Text && q.kind == Item::Icon);
            // The comparison is strict, so boxes that only share an edge do not overlap. With the
            // gap of 2, an icon ending at 100 touches a label starting at 101.5 but not one
            // starting at 102.
            if (!p.box.overlaps(q.box, iconAndText ? 2.0f : 0.0f)) continue;
            faults.push_back(describe(nodes, p) + " " + box(p.box) + " and " + describe(nodes, q) + " " + box(q.box) +
                             (iconAndText ? " touch" : " overlap"));
        }
    return faults;
}

std::vector<NamedBox> shownBoxes(engine::ui::UiSystem& ui, const std::string& prefix) {
    std::vector<NamedBox> boxes;
    const std::vector<UiNode>& nodes = ui.layout().nodes();
    for (const UiNode& node : nodes) {
        const std::string path = node.object->path();
        // This is a plain string prefix, so "Canvas/HUD" also takes in a path such as
        // "Canvas/HUD2". Unlike layoutFaults, nothing is dropped here for lying under a cover.
        if (path.rfind(prefix, 0) != 0) continue;
        if (node.text) {
            if (const auto ink = inkOf(ui, node, nullptr)) boxes.push_back({path, *ink});
        } else if (node.button) {
            boxes.push_back({path, rectOf(node)});
        }
    }
    return boxes;
}

}  // namespace testing_support
