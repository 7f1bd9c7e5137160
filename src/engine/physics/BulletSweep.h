#pragma once

// Bullet's 32-bit sweep and prune, with a cheaper way for an edge to travel far and for a batch of
// new boxes to go in.
//
// Bullet moves an edge one neighbour at a time, swapping the two edges and renumbering the
// neighbour's handle at each stride. Here an edge finds its place by a galloping search from where
// it is (as cheap as Bullet's first comparison when it does not move), the edges it passes move
// with one memmove, and their handles are renumbered in one pass over them.
//
// New boxes wait until the sweep is next used for anything else. Every drop locked to the play
// plane has the same depth extent, so one new drop's depth edges pass those of every drop already
// there, and each edge a new drop's edges pass is renumbered: O(n) a drop and O(n^2) for a pile
// built at once. The waiting boxes instead go in together: their edges are sorted, merged into
// each axis once and renumbered once, and the boxes each one would have met are found near it
// on a grid.
//
// A box taken out tells the pair cache at once, but its edges stay until the sweep is next used:
// Bullet walks each of them to the top, renumbering every edge above, O(n) a box, and a pile
// emptying into a collector takes out a dozen drops a step. The edges of all the boxes taken out
// go in one pass over each axis instead.
//
// Either way the pair cache hears of the same boxes in the very order, and with the very
// arguments, of Bullet's own walk, box after box, and the edge arrays and handles end as
// Bullet's would, so the pairs, and everything the solver does with them, stay as they were.

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

namespace engine {

class BulletSweep : public bt32BitAxisSweep3 {
public:
    BulletSweep(const btVector3& worldMin, const btVector3& worldMax, unsigned maxHandles);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // Takes the edges of the boxes gone out and puts the waiting boxes in, telling the pair cache
    // of their pairs (each with the dispatcher it was made with). Every call above but making a
    // box, taking one out and widening the box just made does it first; whoever reads the edge
    // arrays, the handles' edge indices or the pair cache directly must too.
    void settle(btDispatcher* dispatcher);

private:
    // A box made and not yet in the edge arrays: its bounds as made and, once the world has
    // widened it by the contact margin straight after (or else the same), as widened.
    struct Waiting {
        Handle* handle;
        unsigned madeMin[3], madeMax[3];
        unsigned min[3], max[3];
        bool widened;
        btDispatcher* dispatcher;
    };
    // A box near the waiting ones, on the play plane: its final bounds and the waiting box it is,
    // or -1 for a box already in.
    struct Near {
        Handle* handle;
        unsigned min[2], max[2];
        int waiting;
    };
    // What one waiting box's walk would have told the pair cache: the edge passed (its final
    // index, which orders the walk) and the box it belongs to.
    struct Passed {
        unsigned edge;
        Handle* other;
    };

    std::vector<Waiting> waiting_;
    // Scratch for settle, kept between calls so a batch allocates nothing once grown.
    std::vector<Near> near_;
    std::vector<unsigned> cellStart_;
    std::vector<unsigned> cellItems_;
    std::vector<unsigned> large_;
    std::vector<unsigned> sizes_;
    std::vector<unsigned> seen_;
    unsigned seenStamp_ = 0;
    std::vector<uint64_t> newEdges_;  // place, then the order made in (and min or max)
    std::vector<Passed> walks_[8];
    // The edges of boxes taken out since the sweep was last used, by index, on each axis.
    std::vector<unsigned> gone_[3];

    // Bullet's sortMinDown / sortMaxDown (down) and sortMinUp / sortMaxUp (up), for whichever
    // kind of edge sits at `edge`.
    void sortDown(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher);
    void sortUp(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher);
    // A box this handle's edge meets (adds) or leaves, if the two overlap on the other two axes.
    void tell(bool adds, Handle* moving, Handle* other, int axis, btDispatcher* dispatcher);
    void tellPair(bool adds, Handle* moving, Handle* other, btDispatcher* dispatcher);
    // The steps of settle.
    void gatherNear(const unsigned low[2], const unsigned high[2]);
    void buildGrid(unsigned cell, const unsigned low[2], unsigned columns, unsigned rows);
    void mergeWaiting(unsigned firstNew);
    void tellWaiting(size_t index, unsigned cell, const unsigned low[2], unsigned columns, unsigned rows);
    // Takes the edges of the boxes gone out of the arrays, all in one pass over each axis.
    void dropGone();
};

}  // namespace engine
