#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Random;
}

// Where a batch of round drops starts: packed in rows from the vessel's floor up, as they would
// lie once settled, instead of all at one point for the physics to push apart. A pile that starts
// near its resting shape settles in a fraction of the time and does not burst through a wall.
struct DropLattice {
    // Whether a drop of the lattice's radius centred there would overlap the vessel.
    using Blocked = std::function<bool(const glm::vec3&)>;

    // Up to `count` centres in the plane z = origin.z, lowest row first, each row left to right,
    // rows offset by half a drop (the densest packing, so the pile barely sinks). The floor is
    // the first thing below `origin`; each row spreads sideways from above the origin to the
    // walls. Fewer come back when the vessel is full or open: the rows stop at the first one that
    // does not end in a wall on both sides, and none come back when the origin is inside
    // something or nothing lies below it. Each centre is moved by a little random jitter, less
    // than the gap left between neighbours, so the pile does not stand in perfect columns.
    static std::vector<glm::vec3> layOut(const glm::vec3& origin, float radius, int count, const Blocked& blocked,
                                         engine::Random& random);
};
