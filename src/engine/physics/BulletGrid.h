#pragma once

// A broadphase whose work in a step follows the boxes that moved and their neighbours, not the
// whole world: a grid of square cells over the play plane (x and y; depth is only compared).
//
// A sweep and prune keeps each axis sorted over the whole world, so a drop falling past a pile
// at the other side of a level passes every edge of the pile on the height axis, and drops
// splashing sideways pass the edges of the whole falling column: at 5000 drops its edges passed
// some 530,000 others a step. Here a moved box looks only at the boxes listed in its own cells.
//
// Bounds are quantized exactly as Bullet's 32-bit sweep quantizes them and compared without
// padding, so the pairs are the very boxes whose bounds overlap, as the sweep's are: a padded
// tree made 1.8 x the pairs, each one a contact record that the solver walks.
//
// setAabb only notes the new bounds; calculateOverlappingPairs, at the start of Bullet's
// collision pass, tells the pair cache of the pairs that ended and began since. Until then each
// box is listed in the cells of the bounds its pairs stand for, which is what finds the pairs
// that end, and the queries look at the boxes that moved one by one.
//
// Boxes that span many cells (a level's ground, a huge trigger) are kept on a short list that
// every moved box looks at; a moved box of that list looks at every box.

#include <cstdint>
#include <deque>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/FlatMap.h"

namespace engine {

class BulletGrid : public btBroadphaseInterface {
public:
    // Boxes beyond the world's bounds are clamped to them, as in the sweep: they still meet,
    // less efficiently. `cellSize` is the side of a cell, about twice the most common box.
    BulletGrid(const btVector3& worldMin, const btVector3& worldMax, btScalar cellSize);
    ~BulletGrid() override;
    BulletGrid(const BulletGrid&) = delete;
    BulletGrid& operator=(const BulletGrid&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // Every box near the ray's path widened by [aabbMin, aabbMax]; the callback tests each.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    // Every box whose bounds touch the given ones, as they are now.
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    // With no box left, forgets the cells and the freed proxies, so that ids start afresh.
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override;

private:
    // Cells, both ends included.
    struct Range {
        unsigned x0, y0, x1, y1;
        bool operator==(const Range&) const = default;
        uint64_t cells() const { return uint64_t{x1 - x0 + 1} * (y1 - y0 + 1); }
    };
    static constexpr uint32_t kNone = ~0u;

    // What a moved box reads of every box listed near it, kept apart from the proxies, 32 bytes
    // a box in one array: a drop looks at some thirty of them a step.
    struct Hot {
        unsigned min[3], max[3];              // as they are now
        uint16_t listedX0 = 0, listedY0 = 0;  // the first cell it is listed in
        uint32_t moved = kNone;               // index in moved_
    };
    struct Proxy : btBroadphaseProxy {
        uint32_t index = 0;                       // in pool_, hot_ and proxies_; its id is one more
        unsigned pairedMin[3]{}, pairedMax[3]{};  // what the pair cache's pairs stand for
        // The cells it is listed in: those of its paired bounds, or of its bounds now between
        // the passes' looks.
        Range listed{};
        // The listed cells' indices, for a box of at most 2 x 2 cells (every drop): moving
        // within its cells, it looks nothing up.
        uint32_t slots[4]{};
        uint32_t live = kNone;   // index in live_
        uint32_t large = kNone;  // index in large_
        uint32_t seen = 0;       // a ray's stamp
        bool paired = false;     // its paired bounds are set (not before its first pass)
        bool isListed = false;   // in cells or on large_
    };

    void quantize(unsigned out[3], const btVector3& point, unsigned isMax) const;
    Range rangeOf(const unsigned min[3], const unsigned max[3]) const;
    Range clampedRange(long long x0, long long y0, long long x1, long long y1) const;
    static bool isSmall(const Range& r) { return r.x1 - r.x0 <= 1 && r.y1 - r.y0 <= 1; }
    bool isLarge(const Range& r) const { return r.cells() > kMostCells; }
    uint32_t cellAt(unsigned x, unsigned y, bool make);
    void list(Proxy& p, const Range& r);
    void unlist(Proxy& p);
    void markMoved(Proxy& p);
    // Every other box that may overlap `p` by its listed cells, each once, by index: those
    // sharing a cell with it, the large ones, or every box when `p` is large itself.
    template <class Visit>
    void eachNeighbour(Proxy& p, Visit&& visit);
    // Every listed box in the cells of `r` that has not moved since the last pass, each once.
    template <class Visit>
    void eachListedIn(const Range& r, Visit&& visit);
    void removePairsOf(Proxy& p, btDispatcher* dispatcher);
    // The pairs of moved boxes that no longer overlap, found one way or the other.
    void removeEndedPairsNear(btDispatcher* dispatcher);
    void removeEndedPairsOfAll(btDispatcher* dispatcher);

    // More cells than this and a box goes on large_: listing it would cost more than the
    // moved boxes looking at it one by one.
    static constexpr uint64_t kMostCells = 256;

    btVector3 worldMin_, worldMax_;
    btVector3 quantize_;     // places to quantized units, as Bullet's 32-bit sweep
    unsigned cellUnits_[2];  // a cell's side in quantized units
    unsigned cellCount_[2];  // cells along each axis
    btHashedOverlappingPairCache pairs_;

    std::deque<Proxy> pool_;  // stable addresses
    std::vector<Hot> hot_;
    std::vector<Proxy*> proxies_;
    std::vector<uint32_t> freeIds_;
    std::vector<Proxy*> live_;
    std::vector<Proxy*> moved_;  // since the last pass, each once
    std::vector<Proxy*> large_;
    std::vector<std::vector<uint32_t>> cells_;  // boxes by index
    FlatMap<uint32_t, uint32_t> cellIndex_;     // a cell's key to its index in cells_
    uint32_t rayStamp_ = 0;
};

}  // namespace engine
