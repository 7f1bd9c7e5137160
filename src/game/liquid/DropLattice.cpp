#include "game/liquid/DropLattice.h"

#include <cmath>

#include "engine/core/Random.h"

namespace {

// Neighbours start this far apart, in radii: a small gap that the jitter cannot close.
constexpr float kSpacing = 2.12f;
constexpr float kJitter = 0.04f;
// How far below the origin a floor is looked for, and how many drops a row spreads on each side
// before it counts as open, in radii and drops.
constexpr float kFloorSearchDepth = 80.0f;
constexpr float kFloorSearchStep = 0.1f;
constexpr int kWidestHalfRow = 60;

}  // namespace

std::vector<glm::vec3> DropLattice::layOut(const glm::vec3& origin, float radius, int count, const Blocked& blocked,
                                           engine::Random& random) {
    std::vector<glm::vec3> slots;
    if (count <= 0 || !(radius > 0.0f) || blocked(origin)) return slots;

    // The floor: the lowest free centre straight below the origin.
    float floorY = origin.y;
    for (float depth = 0.0f;; depth += kFloorSearchStep * radius) {
        if (depth > kFloorSearchDepth * radius) return slots;  // nothing below to hold a pile
        const glm::vec3 probe{origin.x, origin.y - depth, origin.z};
        if (blocked(probe)) break;
        floorY = probe.y;
    }

    const float spacing = kSpacing * radius;
    const float rowPitch = spacing * std::sqrt(3.0f) * 0.5f;
    slots.reserve(static_cast<size_t>(count));
    for (int r = 0; static_cast<int>(slots.size()) < count; ++r) {
        const float y = floorY + static_cast<float>(r) * rowPitch;
        const float shift = (r % 2) ? 0.5f * spacing : 0.0f;
        auto free = [&](int i) { return !blocked({origin.x + shift + static_cast<float>(i) * spacing, y, origin.z}); };
        if (!free(0)) break;
        int left = 0, right = 0;
        while (left > -kWidestHalfRow && free(left - 1)) --left;
        while (right < kWidestHalfRow && free(right + 1)) ++right;
        if (left == -kWidestHalfRow || right == kWidestHalfRow) break;  // above the walls
        for (int i = left; i <= right && static_cast<int>(slots.size()) < count; ++i) {
            const float jx = random.range(-kJitter, kJitter) * radius;
            // Up only: the lowest row sits as close to the floor as the search found room.
            const float jy = random.range(0.0f, kJitter) * radius;
            slots.push_back({origin.x + shift + static_cast<float>(i) * spacing + jx, y + jy, origin.z});
        }
    }
    return slots;
}
