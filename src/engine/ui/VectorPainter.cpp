#include "engine/ui/VectorPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

Color transparent(Color c) { return {c.r, c.g, c.b, 0.0f}; }

// Segments for a turn of `angle` radians at `radiusPixels` on screen: about one per 3 pixels of arc.
int segmentsFor(float angle, float radiusPixels) {
    return std::clamp(static_cast<int>(std::ceil(std::abs(angle) * radiusPixels / 3.0f)), 3, 96);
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
    const size_t n = points.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-6f) return;
    const float outward = area > 0.0f ? 1.0f : -1.0f;  // counter-clockwise: the right of each edge
    std::vector<glm::vec2> edgeNormal(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 d = points[(i + 1) % n] - points[i];
        const float length = glm::length(d);
        edgeNormal[i] = length > 1e-6f ? outward * glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
    }
    // Each corner moves along the mean of its two edges' normals, as far as keeps the edges
    // parallel (limited at sharp corners such as a star's tips).
    const float half = 0.5f * std::max(feather, 0.0f);
    std::vector<glm::vec2> inner(n), outer(n);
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
    const Color clear = transparent(color);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        triangle(center, color, inner[i], color, inner[j], color);
        if (half > 0.0f) quad(inner[i], color, outer[i], clear, outer[j], clear, inner[j], color);
    }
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

void VectorPainter::roundedRect(glm::vec2 min, glm::vec2 max, float radius, Color color, float feather) {
    const std::vector<glm::vec2> outline = roundedRectOutline(min, max, radius, pixelsPerUnit());
    fill(outline, 0.5f * (min + max), color, feather);
}

std::vector<glm::vec2> VectorPainter::roundedRectOutline(glm::vec2 min, glm::vec2 max, float radius,
                                                         float pixelsPerUnit) {
    const glm::vec2 size = max - min;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    if (r <= 0.0f) return {min, {max.x, min.y}, max, {min.x, max.y}};
    const int steps = segmentsFor(0.5f * kPi, r * pixelsPerUnit);
    const glm::vec2 centers[4] = {{max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}};
    std::vector<glm::vec2> out;
    out.reserve(static_cast<size_t>(4 * (steps + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
        for (int i = 0; i <= steps; ++i) {
            const float a = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(steps);
            out.push_back(centers[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

std::vector<glm::vec2> VectorPainter::circleOutline(glm::vec2 center, float radius, float pixelsPerUnit) {
    const int steps = std::max(12, segmentsFor(2.0f * kPi, radius * pixelsPerUnit));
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
