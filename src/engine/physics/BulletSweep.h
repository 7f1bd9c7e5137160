#pragma once

// Bullet's 32-bit sweep and prune, with a cheaper way for an edge to travel far.
//
// Bullet moves an edge one neighbour at a time, swapping the two edges and renumbering the
// neighbour's handle at each stride. Every drop locked to the play plane has the same depth
// extent, so a new drop's depth edges pass the depth edges of every drop already there, three
// times over (going in, then widening to the contact margin): O(n) a drop and O(n^2) for a pile
// built at once, and the same again when a pile is taken down.
//
// Here an edge finds its place by a galloping search from where it is (as cheap as Bullet's
// first comparison when it does not move), the edges it passes move with one memmove, and their
// handles are renumbered in one pass over them. The boxes it meets or leaves are told to the pair
// cache in the very order, and with the very arguments, of Bullet's own walk, and the edge arrays
// and handles end as Bullet's would, so the pairs, and everything the solver does with them,
// stay as they were.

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

private:
    // Bullet's sortMinDown / sortMaxDown (down) and sortMinUp / sortMaxUp (up), for whichever
    // kind of edge sits at `edge`.
    void sortDown(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher);
    void sortUp(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher);
    // A box this handle's edge meets (adds) or leaves, if the two overlap on the other two axes.
    void tell(bool adds, Handle* moving, Handle* other, int axis, btDispatcher* dispatcher);
};

}  // namespace engine
