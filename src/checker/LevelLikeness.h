#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace app {

// What a level's set-up is made of, as a designer sees it on the sheet: its vessels' walls and
// ramps, its pins by kind, its batches, pipes and 2D liquids. The frame, the cups and the
// checker's actions are the same in every level and are left out.
struct LevelPiece {
    enum class Kind { Wall, PulledPin, DraggedPin, GlidePin, TurningPin, PathPin, Bridge, Batch, Pipe, Water2D, Lava2D, Gas2D, Gate2D };
    Kind kind = Kind::Wall;
    // The piece's long axis in the play plane, end to end (both ends the same for a batch or a
    // pipe's mouth, which are points).
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};

struct LevelSetUp {
    std::vector<LevelPiece> pieces;
    bool hasLock = false;        // a pin whose tap sends another one in or out for good
    bool hasStack = false;       // two batches laid one above the other in one vessel
};

const char* kindName(LevelPiece::Kind kind);

// Reads the set-up from a level's root object (shown or hidden).
LevelSetUp levelSetUp(const engine::GameObject& level);

// The mechanics a set-up shows, in the order a player meets them ("tap pin", "lock", ...).
std::vector<std::string> mechanics(const LevelSetUp& setUp);

// Two pieces are the same when they are of one kind and each end of one lies within this of an
// end of the other: about two drop widths, less than any change a player would notice.
constexpr float kSamePieceDistance = 0.6f;

// How alike two set-ups are, from 0 to 1: the share of all the pieces of both that have the same
// piece in the other, taking the better of the other as it is and mirrored left to right (a
// layout in other colours or flipped is the same puzzle).
double likeness(const LevelSetUp& a, const LevelSetUp& b);

// A pair of levels at or above this is too alike for the checker.
constexpr double kTooAlike = 0.7;

}  // namespace app
