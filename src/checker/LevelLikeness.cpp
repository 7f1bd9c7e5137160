/*
 * Reduces a level's object tree to a flat list of typed line segments in the play plane, then
 * scores how far two such lists cover each other. levelSetUp walks the tree through collect, which
 * picks a piece's kind from the components an object carries, and afterwards tests the batches
 * pairwise for stacking. The result holds plain values, so likeness and mechanics work without the
 * level's objects. No state is kept between calls.
 */
#include "checker/LevelLikeness.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Renderers.h"
#include "game/collect/CollectingHandler.h"
#include "game/level/CheckerAction.h"
#include "game/liquid/DynamicParticle.h"
#include "game/liquid/ParticleGate.h"
#include "game/liquid/WaterCreator.h"
#include "game/pins/PinPathMover.h"
#include "game/pins/PinPuller.h"
#include "game/pins/PinPullerType2.h"

namespace app {
namespace {

using Kind = LevelPiece::Kind;

// The frame holds the ground and the screen's edges, the same in every level.
constexpr const char* kFrameName = "Frame";
// Batches this close in x and this far apart in y at most share a vessel.
constexpr float kStackSideways = 0.5f;
constexpr float kStackHeight = 3.0f;

// The longer of the world x and y scales is taken as the length, and the ends lie half of it
// either side of the centre along the object's turned axis. An unrotated object at the origin with
// scale (4, 0.5) gives ends (-2, 0) and (2, 0).
LevelPiece along(Kind kind, const engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 centre = t.position();
    // Flipped objects can have a negative scale, so the sizes are compared without their sign; a
    // tie goes to the x axis.
    const bool wide = std::abs(scale.x) >= std::abs(scale.y);
    const glm::vec3 axis = t.transformDirection(wide ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    const float half = (wide ? std::abs(scale.x) : std::abs(scale.y)) / 2.0f;
    return {kind, glm::vec2(centre - axis * half), glm::vec2(centre + axis * half)};
}

LevelPiece at(Kind kind, const engine::GameObject& object) {
    const glm::vec2 p(object.transform().position());
    return {kind, p, p};
}

// Adds the piece for one object, if it makes one, then goes down to its children. The first
// matching test decides, so a pin that also has a box collider and a mesh is listed as a pin and
// not as a wall too.
void collect(const engine::GameObject& object, LevelSetUp& setUp) {
    // Returning here skips the whole subtree, so what hangs below such an object is left out as
    // well.
    if (object.name() == kFrameName || object.getComponent<CollectingHandler>() || object.getComponent<CheckerAction>())
        return;
    if (object.getComponent<PinPathMover>()) {
        setUp.pieces.push_back(along(Kind::PathPin, object));
    } else if (object.getComponent<PinPullerType2>()) {
        setUp.pieces.push_back(along(Kind::TurningPin, object));
    } else if (const PinPuller* pin = object.getComponent<PinPuller>()) {
        switch (pin->_pinType) {
            case PinPuller::pinType::puller: setUp.pieces.push_back(along(Kind::PulledPin, object)); break;
            case PinPuller::pinType::dragger: setUp.pieces.push_back(along(Kind::DraggedPin, object)); break;
            case PinPuller::pinType::DragDirection: setUp.pieces.push_back(along(Kind::GlidePin, object)); break;
        }
        // The lock is a flag and not a piece: mechanics names it, but it has no effect on the
        // likeness score.
        if (pin->pinToFreez) setUp.hasLock = true;
        if (const engine::GameObject* carrier = pin->carrier.get()) setUp.pieces.push_back(along(Kind::Bridge, *carrier));
    } else if (const WaterCreator* creator = object.getComponent<WaterCreator>()) {
        setUp.pieces.push_back(at(creator->isPipe ? Kind::Pipe : Kind::Batch, object));
    } else if (const ParticleGenerator* generator = object.getComponent<ParticleGenerator>()) {
        switch (generator->particlesState) {
            case DynamicParticle::STATES::LAVA: setUp.pieces.push_back(at(Kind::Lava2D, object)); break;
            case DynamicParticle::STATES::GAS: setUp.pieces.push_back(at(Kind::Gas2D, object)); break;
            default: setUp.pieces.push_back(at(Kind::Water2D, object)); break;
        }
    } else if (const ParticleGate* gate = object.getComponent<ParticleGate>()) {
        // Its place is the lid it opens; the trigger is only where the 2D liquid is counted.
        if (const engine::GameObject* lid = gate->gateObj.get()) setUp.pieces.push_back(along(Kind::Gate2D, *lid));
    } else if (object.getComponent<engine::BoxCollider>() && object.getComponent<engine::MeshRenderer>()) {
        // A carrier is listed with its pin; any other moving body is no wall.
        const engine::Rigidbody* body = object.getComponent<engine::Rigidbody>();
        if (!body) setUp.pieces.push_back(along(Kind::Wall, object));
    }
    // Children are read even when their parent made a piece, so a pin's child with a box, a mesh
    // and no body is listed as a wall of its own.
    for (const auto& child : object.children()) collect(*child, setUp);
}

// Tries both pairings of the ends, since the same wall turned half round has them swapped. Within
// a pairing the worse end counts: ends 0.1 and 0.9 apart give 0.9, too far for kSamePieceDistance
// although their average is not.
float endsApart(const LevelPiece& a, const LevelPiece& b) {
    const float same = std::max(glm::distance(a.from, b.from), glm::distance(a.to, b.to));
    const float turned = std::max(glm::distance(a.from, b.to), glm::distance(a.to, b.from));
    return std::min(same, turned);
}

// Flips about x = 0, so two mirrored layouts match only if they are placed symmetrically about
// that line. The ends may change sides, which endsApart allows for.
LevelPiece mirrored(LevelPiece p) {
    p.from.x = -p.from.x;
    p.to.x = -p.to.x;
    return p;
}

// A partner is not used up by a match: two walls close together can both match one wall in the
// other list. The count can therefore differ by direction, 2 one way and 1 the other, and likeness
// adds both.
int matched(const std::vector<LevelPiece>& pieces, const std::vector<LevelPiece>& in) {
    int count = 0;
    for (const LevelPiece& p : pieces)
        if (std::any_of(in.begin(), in.end(), [&](const LevelPiece& q) {
                return q.kind == p.kind && endsApart(p, q) <= kSamePieceDistance;
            }))
            ++count;
    return count;
}

}  // namespace

const char* kindName(LevelPiece::Kind kind) {
    switch (kind) {
        case Kind::Wall: return "wall";
        case Kind::PulledPin: return "tap pin";
        case Kind::DraggedPin: return "drag";
        case Kind::GlidePin: return "glide";
        case Kind::TurningPin: return "turning pin";
        case Kind::PathPin: return "path pin";
        case Kind::Bridge: return "bridge";
        case Kind::Batch: return "batch";
        case Kind::Pipe: return "pipe";
        case Kind::Water2D: return "2D water";
        case Kind::Lava2D: return "lava";
        case Kind::Gas2D: return "gas";
        case Kind::Gate2D: return "2D gate";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a kind is added without a name.
    return "?";
}

LevelSetUp levelSetUp(const engine::GameObject& level) {
    LevelSetUp setUp;
    for (const auto& child : level.children()) collect(*child, setUp);
    const auto& p = setUp.pieces;
    // Tests each pair once; nearness stands in for sharing a vessel, as no vessel is looked up.
    // Batches at (1, 2) and (1.2, 4) count as stacked, while a height difference of exactly 3 does
    // not.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            if (p[i].kind == Kind::Batch && p[j].kind == Kind::Batch && std::abs(p[i].from.x - p[j].from.x) < kStackSideways &&
                std::abs(p[i].from.y - p[j].from.y) < kStackHeight)
                setUp.hasStack = true;
    return setUp;
}

std::vector<std::string> mechanics(const LevelSetUp& setUp) {
    auto has = [&](Kind kind) {
        return std::any_of(setUp.pieces.begin(), setUp.pieces.end(), [&](const LevelPiece& p) { return p.kind == kind; });
    };
    std::vector<std::string> names;
    // The order of the names comes from these lists, not from the tree, and a kind is named once
    // however many pieces it has. Walls and batches are not named.
    for (Kind kind : {Kind::PulledPin, Kind::DraggedPin, Kind::TurningPin, Kind::GlidePin, Kind::PathPin, Kind::Bridge,
                      Kind::Pipe}) {
        if (has(kind)) names.emplace_back(kindName(kind));
        if (kind == Kind::PulledPin && setUp.hasLock) names.emplace_back("lock");
    }
    if (setUp.hasStack) names.emplace_back("stacked");
    for (Kind kind : {Kind::Water2D, Kind::Lava2D, Kind::Gas2D, Kind::Gate2D})
        if (has(kind)) names.emplace_back(kindName(kind));
    return names;
}

// With 4 and 6 pieces, of which 3 on each side find a partner, the score is 6 / 10 = 0.6, just
// under kTooAlike.
double likeness(const LevelSetUp& a, const LevelSetUp& b) {
    const size_t all = a.pieces.size() + b.pieces.size();
    // Two empty set-ups count as identical, which also avoids dividing zero by zero.
    if (all == 0) return 1.0;
    std::vector<LevelPiece> flipped;
    for (const LevelPiece& p : b.pieces) flipped.push_back(mirrored(p));
    const int plain = matched(a.pieces, b.pieces) + matched(b.pieces, a.pieces);
    // The flip applies to the layout as a whole: pieces cannot match some as they are and others
    // mirrored within one score.
    const int mirror = matched(a.pieces, flipped) + matched(flipped, a.pieces);
    return static_cast<double>(std::max(plain, mirror)) / static_cast<double>(all);
}

}  // namespace app
