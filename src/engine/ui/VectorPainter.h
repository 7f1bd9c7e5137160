#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/RenderDevice.h"

namespace engine::ui {

// Turns flat shapes into blended screen triangles with soft edges, so UI shapes are drawn by the
// renderer at the window's own resolution: crisp at any size, no image files. Shapes are given in
// some local units; `toScreen` takes them to screen pixels. Every edge fades out over `feather`
// screen pixels (one pixel: antialiased; many: a soft shadow).
class VectorPainter {
public:
    VectorPainter(const glm::mat3& toScreen, std::vector<ScreenVertex>& out) : toScreen_(toScreen), out_(out) {}

    // Screen pixels per local unit (the transform's scale).
    float pixelsPerUnit() const;

    // A polygon that every one of its points sees from `center` (convex shapes, stars).
    void fill(std::span<const glm::vec2> outline, glm::vec2 center, Color color, float feather = 1.0f);
    // A band between two circles from angle `from` to `to` (radians, counter-clockwise).
    void arc(glm::vec2 center, float outerRadius, float innerRadius, float from, float to, Color color);
    // A line of `width` local units through the points, with round joins and ends; `closed` joins
    // the last point to the first.
    void stroke(std::span<const glm::vec2> points, float width, Color color, bool closed = false);
    void circle(glm::vec2 center, float radius, Color color, float feather = 1.0f);
    // `interior` false draws only the soft edge: a shadow whose middle lies under an opaque face.
    void roundedRect(glm::vec2 min, glm::vec2 max, float radius, Color color, float feather = 1.0f,
                     bool interior = true);
    // What shows of a rounded rectangle's copy `depth` units below it (a button's lip).
    void roundedRectLip(glm::vec2 min, glm::vec2 max, float radius, float depth, Color color);
    // The band `width` units wide just inside a rounded rectangle's edge (a rim).
    void roundedRing(glm::vec2 min, glm::vec2 max, float radius, float width, Color color);

    // Outlines, counter-clockwise, with enough points for `pixelsPerUnit` screen pixels a unit.
    static std::vector<glm::vec2> roundedRectOutline(glm::vec2 min, glm::vec2 max, float radius,
                                                     float pixelsPerUnit);
    static std::vector<glm::vec2> roundedRectOutline(glm::vec2 min, glm::vec2 max, float radius, int cornerSteps);
    static std::vector<glm::vec2> circleOutline(glm::vec2 center, float radius, float pixelsPerUnit);
    // A star of `points` points, the first straight up; its notches lie at `innerRadius`.
    static std::vector<glm::vec2> starOutline(glm::vec2 center, float outerRadius, float innerRadius,
                                              int points = 5);

private:
    glm::vec2 screen(glm::vec2 p) const { return glm::vec2(toScreen_ * glm::vec3(p, 1.0f)); }
    void triangle(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc);
    void quad(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc, glm::vec2 d, Color cd);
    void fillScreen(const std::vector<glm::vec2>& outline, glm::vec2 center, Color color, float feather);
    // The soft edge of an outline in screen pixels; `inner` gets where the solid part begins.
    bool fringeScreen(const std::vector<glm::vec2>& outline, glm::vec2 center, Color color, float feather,
                      std::vector<glm::vec2>& inner);
    static int cornerSteps(float radius, float pixelsPerUnit);
    void segment(glm::vec2 a, glm::vec2 b, float halfWidth, Color color);

    glm::mat3 toScreen_;
    std::vector<ScreenVertex>& out_;
};

}  // namespace engine::ui
