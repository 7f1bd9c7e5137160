/*
 * Turns panels and icons into screen triangles, appended to a vertex list the caller owns. A
 * VectorPainter, built from the node's element-to-screen matrix and that list, takes shapes in
 * local units. Nothing here sorts: what is painted later lies on top, so both draw functions work
 * strictly from back to front. Panels are composed directly in the node's rectangle, while icons
 * go through one painter routine in a unit square, run up to three times for shadow, outline and
 * body. The tint multiplies the face, edge and icon colours, so one value can colour or fade a
 * whole element.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/VectorPainter.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Alpha is left alone, so a darkened part is just as opaque as the colour it came from.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Scales the alpha that is there and does not replace it: 0.5 on a colour with alpha 0.4 gives
// 0.2.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// glm matrices are indexed by column, so the offset goes in the third column. Used on points whose
// third coordinate is 1.
glm::mat3 translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 scale(float s) {
    glm::mat3 m(1.0f);
    m[0][0] = m[1][1] = s;
    return m;
}

// Draws an icon in its unit square (-1..1, y up). `grow` widens every part by that much: the
// outline pass draws the same icon grown, in the outline colour, under the icon itself.
void paintIcon(IconShape shape, VectorPainter& p, Color c, float grow) {
    // The helpers below add g on every side of a part, so the icon tables give plain sizes and
    // must go through them, or add g themselves as the star, discs and gear teeth do.
    const float g = grow;
    // Needs a as the lower left corner and b as the upper right, since g is subtracted from one
    // and added to the other.
    auto box = [&](glm::vec2 a, glm::vec2 b, float r) { p.roundedRect(a - g, b + g, r + g, c); };
    auto line = [&](std::initializer_list<glm::vec2> points, float width, bool closed = false) {
        p.stroke(std::span<const glm::vec2>(points.begin(), points.size()), width + 2 * g, c, closed);
    };
    // The width is centred on the radius: 0.62 with width 0.26 covers 0.49 to 0.75. The inner
    // radius stops at 0 when growth would take it past the centre. The angles are not grown.
    auto band = [&](glm::vec2 center, float radius, float width, float from, float to) {
        p.arc(center, radius + 0.5f * width + g, std::max(0.0f, radius - 0.5f * width - g), from, to, c);
    };
    auto polygon = [&](std::initializer_list<glm::vec2> points) {
        std::vector<glm::vec2> outline(points);
        glm::vec2 center(0.0f);
        for (glm::vec2 q : outline) center += q;
        center /= static_cast<float>(outline.size());
        // Pushes each corner away from the average of the corners. Sides move out less than
        // corners do (a square's by about 0.7 as much), hence the factor 1.6. The tiny offset
        // keeps normalize from dividing by zero for a corner on the centre.
        if (g > 0.0f)
            for (glm::vec2& q : outline) q += g * 1.6f * glm::normalize(q - center + glm::vec2(1e-6f));
        p.fill(outline, center, c);
    };
    switch (shape) {
        case IconShape::Star: {
            // The tips move out faster than the notches, because a sharp point needs more growth
            // for an even border.
            const auto star = VectorPainter::starOutline({0.0f, -0.04f}, 1.0f + 1.6f * g, 0.48f + g);
            p.fill(star, {0.0f, -0.04f}, c);
            break;
        }
        case IconShape::Coin:
            // The grown pass needs just the silhouette, so it is one disc and skips the face
            // details.
            if (g > 0.0f) {
                p.circle({0, 0}, 1.0f + g, c);
                break;
            }
            // Each smaller disc sits a little higher, which leaves the dark rim thicker below
            // (0.34) than above (0.18) and gives the coin its thickness.
            p.circle({0, 0}, 1.0f, shade(c, 0.72f));
            p.circle({0, 0.05f}, 0.86f, shade(c, 0.86f));
            p.circle({0, 0.08f}, 0.74f, c);
            p.roundedRect({-0.13f, -0.42f}, {0.13f, 0.55f}, 0.13f, shade(c, 0.8f));
            p.arc({0, 0.08f}, 0.62f, 0.5f, 0.62f * kPi, 0.9f * kPi, {1, 1, 1, 0.55f * c.a});
            break;
        case IconShape::Retry:
            // The ring runs from 45 to 333 degrees, leaving a 72 degree gap on the right; the
            // arrowhead sits over its 45 degree end.
            band({0, 0}, 0.62f, 0.26f, 0.25f * kPi, 1.85f * kPi);
            polygon({{0.25f, 0.2f}, {1.0f, 0.2f}, {0.72f, 0.98f}});
            break;
        case IconShape::Skip:
            polygon({{-0.95f, -0.7f}, {-0.05f, 0.0f}, {-0.95f, 0.7f}});
            polygon({{-0.15f, -0.7f}, {0.7f, 0.0f}, {-0.15f, 0.7f}});
            box({0.72f, -0.7f}, {0.95f, 0.7f}, 0.08f);
            break;
        case IconShape::Next:
            polygon({{-0.55f, -0.8f}, {0.8f, 0.0f}, {-0.55f, 0.8f}});
            break;
        case IconShape::Play:
            polygon({{-0.5f, -0.85f}, {0.9f, 0.0f}, {-0.5f, 0.85f}});
            break;
        case IconShape::Settings: {
            band({0, 0}, 0.5f, 0.34f, 0.0f, 2.0f * kPi);
            // Eight teeth, 45 degrees apart; d points outwards and n across. They start at 0.55,
            // inside the ring's 0.33 to 0.67, so no gap shows, and narrow from a half width of
            // 0.17 to 0.14 at the tip.
            for (int i = 0; i < 8; ++i) {
                const float a = kPi * 0.25f * static_cast<float>(i);
                const glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
                const float w = 0.17f + g;
                polygon({d * 0.55f - n * w, d * (0.95f + g) - n * (w - 0.03f), d * (0.95f + g) + n * (w - 0.03f),
                         d * 0.55f + n * w});
            }
            break;
        }
        case IconShape::Sound:
        case IconShape::SoundOff:
            box({-0.92f, -0.32f}, {-0.45f, 0.32f}, 0.06f);
            polygon({{-0.55f, -0.32f}, {0.05f, -0.82f}, {0.05f, 0.82f}, {-0.55f, 0.32f}});
            // Both icons share the speaker above; they differ in having two waves, 54 degrees to
            // either side, or a cross.
            if (shape == IconShape::Sound) {
                band({0.05f, 0}, 0.38f, 0.14f, -0.3f * kPi, 0.3f * kPi);
                band({0.05f, 0}, 0.72f, 0.14f, -0.3f * kPi, 0.3f * kPi);
            } else {
                line({{0.3f, -0.35f}, {0.95f, 0.35f}}, 0.16f);
                line({{0.3f, 0.35f}, {0.95f, -0.35f}}, 0.16f);
            }
            break;
        case IconShape::Music:
            p.circle({-0.48f, -0.58f}, 0.3f + g, c);
            p.circle({0.52f, -0.42f}, 0.3f + g, c);
            box({-0.3f, -0.58f}, {-0.14f, 0.62f}, 0.0f);
            box({0.7f, -0.42f}, {0.86f, 0.78f}, 0.0f);
            polygon({{-0.3f, 0.45f}, {0.86f, 0.62f}, {0.86f, 0.95f}, {-0.3f, 0.78f}});
            break;
        case IconShape::Vibration:
            // Closed, because the left side is the stretch from the last point back to the first.
            line({{-0.32f, -0.72f}, {0.32f, -0.72f}, {0.32f, 0.72f}, {-0.32f, 0.72f}}, 0.14f, true);
            box({-0.1f, -0.6f}, {0.1f, -0.5f}, 0.05f);
            line({{-0.58f, 0.42f}, {-0.72f, 0.2f}, {-0.58f, 0.0f}, {-0.72f, -0.2f}, {-0.58f, -0.42f}}, 0.1f);
            line({{0.58f, 0.42f}, {0.72f, 0.2f}, {0.58f, 0.0f}, {0.72f, -0.2f}, {0.58f, -0.42f}}, 0.1f);
            break;
        case IconShape::Hand:
            // A hand pointing up: the index finger, the fist and the thumb.
            box({-0.2f, -0.1f}, {0.12f, 0.98f}, 0.16f);
            box({-0.5f, -0.95f}, {0.55f, 0.2f}, 0.28f);
            box({0.1f, -0.12f}, {0.38f, 0.28f}, 0.14f);
            box({0.3f, -0.2f}, {0.6f, 0.18f}, 0.15f);
            line({{-0.45f, -0.25f}, {-0.78f, 0.12f}}, 0.26f);
            break;
        case IconShape::Home:
            polygon({{-0.95f, 0.05f}, {0.0f, 0.9f}, {0.95f, 0.05f}});
            box({-0.62f, -0.85f}, {0.62f, 0.15f}, 0.06f);
            break;
        case IconShape::Close:
            line({{-0.6f, -0.6f}, {0.6f, 0.6f}}, 0.3f);
            line({{-0.6f, 0.6f}, {0.6f, -0.6f}}, 0.3f);
            break;
    }
}

}  // namespace

// Paints shadow, lip, edge, face and sheen in that order. An empty rectangle adds no vertices.
// When `opaque` is given it receives the screen area the face surely covers, or stays empty if
// there is none.
void drawPanel(const Panel& panel, const UiNode& node, Color tint, std::vector<ScreenVertex>& out,
               OpaqueArea* opaque) {
    // Reset before the early return, so a caller never reads an area left from an earlier panel.
    if (opaque) *opaque = {};
    const Rect& r = node.rect;
    if (r.size().x <= 0.0f || r.size().y <= 0.0f) return;
    VectorPainter p(node.toScreen, out);
    const float ppu = p.pixelsPerUnit();
    const float radius = panel.cornerRadius;
    const Color face = multiply(panel.color, tint);
    // The lip is the panel's shape moved down by its depth; a negative depth counts as none.
    const glm::vec2 lip(0.0f, -std::max(panel.depth, 0.0f));
    if (panel.shadowColor.a > 0.0f) {
        const float blur = std::max(panel.shadowBlur, 0.0f);
        // The shadow's blur spreads both ways; it starts from a rectangle shrunk by half of it so
        // its darkest part stays under the panel.
        const glm::vec2 inset(0.25f * blur);
        const glm::vec2 shadowMin = r.min + panel.shadowOffset + lip + inset;
        const glm::vec2 shadowMax = r.max + panel.shadowOffset + lip - inset;
        // Where the shadow's solid middle lies under an opaque face (and its lip), only its soft
        // edge can show: the middle is not drawn.
        const glm::vec2 coreMin = shadowMin + 0.5f * blur, coreMax = shadowMax - 0.5f * blur;
        // With blur 20 the middle starts 15 units inside the moved rectangle. A shadow offset 10
        // down, with no depth, keeps it under the face and it is skipped; 20 down puts it 5 below
        // the panel, so it is drawn.
        const bool hidden = face.a >= 1.0f && coreMin.x >= r.min.x && coreMax.x <= r.max.x &&
                            coreMin.y >= r.min.y + lip.y && coreMax.y <= r.max.y;
        // The shadow takes the face's alpha, so it fades out with the panel. The blur is turned
        // into pixels and kept to at least one.
        p.roundedRect(shadowMin, shadowMax, radius, withAlpha(panel.shadowColor, face.a), std::max(1.0f, blur * ppu),
                      !hidden);
    }
    // An opaque face hides all of its lip but the band below it.
    if (panel.depth > 0.0f && face.a >= 1.0f) p.roundedRectLip(r.min, r.max, radius, panel.depth, shade(face, 0.68f));
    else if (panel.depth > 0.0f) p.roundedRect(r.min + lip, r.max + lip, radius, shade(face, 0.68f));
    glm::vec2 min = r.min, max = r.max;
    float faceRadius = radius;
    if (panel.edgeWidth > 0.0f && panel.edgeColor.a > 0.0f) {
        // One pixel wider than the inset the face gets below, so the face's soft border overlaps
        // the ring and no seam shows between them.
        p.roundedRing(min, max, radius, panel.edgeWidth + 1.0f / ppu, multiply(panel.edgeColor, tint));
        min += panel.edgeWidth;
        max -= panel.edgeWidth;
        faceRadius = std::max(0.0f, radius - panel.edgeWidth);
    }
    p.roundedRect(min, max, faceRadius, face);
    // Whatever else the panel draws goes over its face, so an opaque face stays opaque. Its edge
    // fades over a pixel, which is left out; a turned panel is left out altogether.
    const glm::mat3& m = node.toScreen;
    // Without rotation the two corners are enough to describe the area; min and max put them in
    // order even if the matrix mirrors. The radius is limited to half the shorter side and
    // converted to pixels.
    if (opaque && face.a >= 1.0f && m[0][1] == 0.0f && m[1][0] == 0.0f) {
        const glm::vec2 a(m * glm::vec3(min, 1.0f)), b(m * glm::vec3(max, 1.0f));
        const glm::vec2 size = max - min;
        *opaque = {glm::min(a, b) + 1.0f, glm::max(a, b) - 1.0f,
                   std::clamp(faceRadius, 0.0f, 0.5f * std::min(size.x, size.y)) * ppu};
    }
    if (panel.sheen > 0.0f) {
        const glm::vec2 size = max - min;
        // For a face 100 high with radius 20 the margin is min(6, 14) = 6, so the sheen spans
        // heights 52 to 94: the upper part, clear of the border.
        const float margin = std::min(0.06f * size.y, 0.5f * faceRadius + 4.0f);
        const glm::vec2 sheenMin(min.x + margin, min.y + 0.52f * size.y);
        const glm::vec2 sheenMax(max.x - margin, max.y - margin);
        p.roundedRect(sheenMin, sheenMax, std::max(0.0f, faceRadius - margin),
                      {1.0f, 1.0f, 1.0f, std::clamp(panel.sheen, 0.0f, 1.0f) * face.a});
    }
}

// Fits the icon into the largest centred square, so a 120 by 80 rectangle gives a half size of 40.
// The outline width is in the icon's own units: 0.1 there adds 4 units of the element.
void drawIcon(const Icon& icon, const UiNode& node, Color tint, std::vector<ScreenVertex>& out) {
    const Rect& r = node.rect;
    const float half = 0.5f * std::min(r.size().x, r.size().y);
    if (half <= 0.0f) return;
    const glm::mat3 unit = translate(r.center()) * scale(half);
    const float outline = std::max(icon.outlineWidth, 0.0f);
    if (icon.shadowColor.a > 0.0f) {
        // The offset is applied outside the unit scaling, so it is in element units and does not
        // depend on the icon's size. The shadow is grown by the outline width to match the
        // outlined shape.
        VectorPainter shadow(node.toScreen * translate(icon.shadowOffset) * unit, out);
        paintIcon(icon.shape, shadow, multiply(icon.shadowColor, tint), outline);
    }
    VectorPainter p(node.toScreen * unit, out);
    if (outline > 0.0f && icon.outlineColor.a > 0.0f) paintIcon(icon.shape, p, multiply(icon.outlineColor, tint), outline);
    paintIcon(icon.shape, p, multiply(icon.color, tint), 0.0f);
}

}  // namespace engine::ui
