#include "engine/ui/VectorPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

Color transparent(Color c) { return {c.r, c.g, c.b, 0.0f}; }

// Segments for a turn of `angle` radians at `radiusPixels` on screen: as few as keep every chord
// within a quarter of a pixel of the true curve (the chord's sagitta r (1 - cos(a / 2)) is about
// r a^2 / 8), so a large curve is smooth and a small one costs few triangles.
int segmentsFor(float angle, float radiusPixels) {
    const float perSegment = std::sqrt(2.0f / std::max(radiusPixels, 0.5f));
    return std::clamp(static_cast<int>(std::ceil(std::abs(angle) / perSegment)), 2, 96);
}

glm::vec2 perpendicular(glm::vec2 v) { return {-v.y, v.x}; }

}  // namespace

float VectorPainter::pixelsPerUnit() const {
    const float sx = glm::length(glm::vec2(toScreen_[0])), sy = glm::length(glm::vec2(toScreen_[1]));
    return std::max(1e-4f, 0.5f * (sx + sy));
}

void VectorPainter::triangle(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc) {
    out_.push_back({a, {0.5f, 0.5f}, ca});
    out_.push_back({b, {0.5f, 0.5f}, cb});
    out_.push_back({c, {0.5f, 0.5f}, cc});
}

void VectorPainter::quad(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc, glm::vec2 d,
                         Color cd) {
    triangle(a, ca, b, cb, c, cc);
    triangle(a, ca, c, cc, d, cd);
}

void VectorPainter::fill(std::span<const glm::vec2> outline, glm::vec2 center, Color color, float feather) {
    if (outline.size() < 3 || color.a <= 0.0f) return;
    std::vector<glm::vec2> points;
    points.reserve(outline.size());
    for (glm::vec2 p : outline) points.push_back(screen(p));
    fillScreen(points, screen(center), color, feather);
}

void VectorPainter::fillScreen(const std::vector<glm::vec2>& points, glm::vec2 center, Color color, float feather) {
    std::vector<glm::vec2> inner;
    if (!fringeScreen(points, center, color, feather, inner)) return;
    const size_t n = inner.size();
    for (size_t i = 0; i < n; ++i) triangle(center, color, inner[i], color, inner[(i + 1) % n], color);
}

bool VectorPainter::fringeScreen(const std::vector<glm::vec2>& points, glm::vec2 center, Color color, float feather,
                                 std::vector<glm::vec2>& inner) {
    const size_t n = points.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-6f) return false;
    const float outward = area > 0.0f ? 1.0f : -1.0f;  // counter-clockwise: the right of each edge
    std::vector<glm::vec2> edgeNormal(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 d = points[(i + 1) % n] - points[i];
        const float length = glm::length(d);
        edgeNormal[i] = length > 1e-6f ? outward * glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
    }
    // A side of no length (a pill's end) takes the next side's normal, so no corner is mitred
    // against nothing into a spike.
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 1; k < n && edgeNormal[i] == glm::vec2(0.0f); ++k) edgeNormal[i] = edgeNormal[(i + k) % n];
    // Each corner moves along the mean of its two edges' normals, as far as keeps the edges
    // parallel (limited at sharp corners such as a star's tips).
    const float half = 0.5f * std::max(feather, 0.0f);
    inner.resize(n);
    std::vector<glm::vec2> outer(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = edgeNormal[(i + n - 1) % n], b = edgeNormal[i];
        glm::vec2 m = a + b;
        const float ml = glm::length(m);
        m = ml > 1e-6f ? m / ml : b;
        const float miter = std::min(1.0f / std::max(glm::dot(m, b), 0.25f), 4.0f);
        // The inner ring never passes the centre, so a small shape with a wide feather stays whole.
        const float inset = std::min(half * miter, 0.9f * glm::length(points[i] - center));
        inner[i] = points[i] - m * inset;
        outer[i] = points[i] + m * half * miter;
    }
    if (half <= 0.0f) return true;
    const Color clear = transparent(color);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        quad(inner[i], color, outer[i], clear, outer[j], clear, inner[j], color);
    }
    return true;
}

void VectorPainter::arc(glm::vec2 center, float outerRadius, float innerRadius, float from, float to, Color color) {
    if (color.a <= 0.0f || outerRadius <= innerRadius) return;
    const float ppu = pixelsPerUnit();
    const int steps = segmentsFor(to - from, outerRadius * ppu);
    const float fringe = 0.5f / ppu;  // half a pixel in local units
    const Color clear = transparent(color);
    auto at = [&](float angle, float r) { return screen(center + r * glm::vec2(std::cos(angle), std::sin(angle))); };
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const float ro = outerRadius - fringe, ri = innerRadius + fringe;
        quad(at(a0, ri), color, at(a0, ro), color, at(a1, ro), color, at(a1, ri), color);
        quad(at(a0, ro), color, at(a0, ro + 2 * fringe), clear, at(a1, ro + 2 * fringe), clear, at(a1, ro), color);
        if (innerRadius > 0.0f)
            quad(at(a0, ri - 2 * fringe), clear, at(a0, ri), color, at(a1, ri), color, at(a1, ri - 2 * fringe), clear);
    }
    // Round ends.
    const float mid = 0.5f * (outerRadius + innerRadius), halfWidth = 0.5f * (outerRadius - innerRadius);
    if (std::abs(to - from) < 2.0f * kPi - 1e-3f) {
        circle(center + mid * glm::vec2(std::cos(from), std::sin(from)), halfWidth, color);
        circle(center + mid * glm::vec2(std::cos(to), std::sin(to)), halfWidth, color);
    }
}

void VectorPainter::segment(glm::vec2 a, glm::vec2 b, float halfWidth, Color color) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-6f) return;
    const glm::vec2 n = perpendicular(d / length);
    const float core = std::max(halfWidth - 0.5f, 0.0f), edge = halfWidth + 0.5f;
    const Color clear = transparent(color);
    quad(a - n * core, color, b - n * core, color, b + n * core, color, a + n * core, color);
    quad(a + n * core, color, b + n * core, color, b + n * edge, clear, a + n * edge, clear);
    quad(a - n * edge, clear, b - n * edge, clear, b - n * core, color, a - n * core, color);
}

void VectorPainter::stroke(std::span<const glm::vec2> points, float width, Color color, bool closed) {
    if (points.size() < 2 || color.a <= 0.0f) return;
    const float halfPixels = 0.5f * width * pixelsPerUnit();
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) segment(screen(points[i]), screen(points[(i + 1) % n]), halfPixels, color);
    const float radius = 0.5f * width;
    for (size_t i = 0; i < n; ++i) circle(points[i], radius, color);
}

void VectorPainter::circle(glm::vec2 center, float radius, Color color, float feather) {
    const std::vector<glm::vec2> outline = circleOutline(center, radius, pixelsPerUnit());
    fill(outline, center, color, feather);
}

void VectorPainter::roundedRect(glm::vec2 min, glm::vec2 max, float radius, Color color, float feather,
                                bool interior) {
    if (color.a <= 0.0f) return;
    const float ppu = pixelsPerUnit();
    const glm::vec2 size = max - min;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    const int steps = cornerSteps(r, ppu);
    std::vector<glm::vec2> outline = roundedRectOutline(min, max, r, steps);
    for (glm::vec2& q : outline) q = screen(q);
    std::vector<glm::vec2> inner;
    if (!fringeScreen(outline, screen(0.5f * (min + max)), color, feather, inner) || !interior) return;
    // The inside in a few large pieces rather than a fan of slivers, since a software rasterizer
    // pays for every tile a triangle's bounds touch: five quads between the corners' centres and a
    // small fan at each corner. Neighbouring pieces share their corner points exactly, so nothing
    // is drawn twice (a translucent sheen would show a seam).
    const float h = std::min(0.5f * std::max(feather, 0.0f) / ppu, 0.45f * std::min(size.x, size.y));
    const glm::vec2 a = min + h, b = max - h;
    const float ri = std::max(r - h, 0.0f);
    glm::vec2 low = a + ri, high = glm::max(b - ri, low);
    for (int axis = 0; axis < 2; ++axis)
        if (high[axis] - low[axis] < 1e-4f * std::max(1.0f, size[axis])) high[axis] = low[axis];
    const glm::vec2 c0 = screen({high.x, low.y}), c1 = screen(high), c2 = screen({low.x, high.y}), c3 = screen(low);
    const size_t per = static_cast<size_t>(steps) + 1;
    const auto first = [&](size_t corner) { return inner[corner * per]; };
    const auto last = [&](size_t corner) { return inner[corner * per + per - 1]; };
    quad(last(3), color, first(0), color, c0, color, c3, color);   // below the corners' centres
    quad(c3, color, c0, color, c1, color, c2, color);              // between them
    quad(c2, color, c1, color, last(1), color, first(2), color);   // above them
    quad(c0, color, last(0), color, first(1), color, c1, color);   // right
    quad(c3, color, c2, color, last(2), color, first(3), color);   // left
    const glm::vec2 centers[4] = {c0, c1, c2, c3};
    for (size_t corner = 0; corner < 4; ++corner)
        for (size_t i = 0; i + 1 < per; ++i)
            triangle(centers[corner], color, inner[corner * per + i], color, inner[corner * per + i + 1], color);
}

void VectorPainter::roundedRing(glm::vec2 min, glm::vec2 max, float radius, float width, Color color) {
    if (color.a <= 0.0f || width <= 0.0f) return;
    const float ppu = pixelsPerUnit();
    const glm::vec2 size = max - min;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    const int steps = cornerSteps(r, ppu);
    std::vector<glm::vec2> outline = roundedRectOutline(min, max, r, steps);
    for (glm::vec2& q : outline) q = screen(q);
    std::vector<glm::vec2> inner;
    if (!fringeScreen(outline, screen(0.5f * (min + max)), color, 1.0f, inner)) return;
    // The inner edge lies under whatever fills the ring (its own soft edge covers the seam).
    const float w = std::min(width, 0.5f * std::min(size.x, size.y));
    std::vector<glm::vec2> hole = roundedRectOutline(min + w, max - w, std::max(r - w, 0.0f), steps);
    const size_t n = inner.size();
    if (hole.size() != n) return;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        quad(inner[i], color, inner[j], color, screen(hole[j]), color, screen(hole[i]), color);
    }
}

void VectorPainter::roundedRectLip(glm::vec2 min, glm::vec2 max, float radius, float depth, Color color) {
    if (color.a <= 0.0f || depth <= 0.0f) return;
    const float ppu = pixelsPerUnit();
    const glm::vec2 size = max - min;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    const int steps = cornerSteps(r, ppu);
    const std::vector<glm::vec2> outline = roundedRectOutline(min, max, r, steps);
    // The lower half of the outline (the two bottom corners, left to right) swept down by `depth`:
    // just the band that shows under the face, not a whole second rectangle.
    const size_t per = static_cast<size_t>(steps) + 1;
    std::vector<glm::vec2> chain(outline.begin() + static_cast<std::ptrdiff_t>(3 * per), outline.end());
    chain.insert(chain.end(), outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(per));
    const glm::vec2 down(0.0f, -depth);
    const Color clear = transparent(color);
    const float fringe = 1.0f / ppu;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const glm::vec2 a = chain[i], b = chain[i + 1];
        quad(screen(a), color, screen(b), color, screen(b + down), color, screen(a + down), color);
        // A pixel of soft edge below, along the outward normal of the swept edge.
        const glm::vec2 d = b - a;
        const float length = glm::length(d);
        if (length < 1e-6f) continue;
        const glm::vec2 n = glm::vec2(d.y, -d.x) / length * fringe;
        quad(screen(a + down), color, screen(b + down), color, screen(b + down + n), clear, screen(a + down + n), clear);
    }
}

int VectorPainter::cornerSteps(float radius, float pixelsPerUnit) { return segmentsFor(0.5f * kPi, radius * pixelsPerUnit); }

std::vector<glm::vec2> VectorPainter::roundedRectOutline(glm::vec2 min, glm::vec2 max, float radius,
                                                         float pixelsPerUnit) {
    const glm::vec2 size = max - min;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    return roundedRectOutline(min, max, r, cornerSteps(r, pixelsPerUnit));
}

std::vector<glm::vec2> VectorPainter::roundedRectOutline(glm::vec2 min, glm::vec2 max, float radius, int steps) {
    const glm::vec2 size = max - min;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    glm::vec2 low = min + r, high = glm::max(max - r, low);
    for (int axis = 0; axis < 2; ++axis)
        if (high[axis] - low[axis] < 1e-4f * std::max(1.0f, size[axis])) high[axis] = low[axis];
    const glm::vec2 centers[4] = {{high.x, low.y}, high, {low.x, high.y}, low};
    std::vector<glm::vec2> out;
    out.reserve(static_cast<size_t>(4 * (steps + 1)));
    // Every corner has the same number of points, even with no radius, so outlines of one
    // rectangle at two radii pair point for point.
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            // One formula for every angle, so where one corner ends and the next begins on a side
            // of no length (a pill's end) the two points are the same.
            const float a = 0.5f * kPi * (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(steps) - 1.0f);
            out.push_back(centers[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    return out;
}

std::vector<glm::vec2> VectorPainter::circleOutline(glm::vec2 center, float radius, float pixelsPerUnit) {
    const int steps = std::max(8, segmentsFor(2.0f * kPi, radius * pixelsPerUnit));
    std::vector<glm::vec2> out;
    out.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

std::vector<glm::vec2> VectorPainter::starOutline(glm::vec2 center, float outerRadius, float innerRadius, int points) {
    std::vector<glm::vec2> out;
    const int corners = 2 * std::max(points, 2);
    for (int i = 0; i < corners; ++i) {
        const float a = 0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        out.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

}  // namespace engine::ui
