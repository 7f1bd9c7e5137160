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
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // Finishes the new box's last edge, if it waits (below). Every call above does it first;
    // whoever reads the edge arrays directly must too.
    void settle(btDispatcher* dispatcher);

private:
    // A world widens a new body's box by the contact margin straight after adding it. Bullet
    // walks the new depth max edge down past the far edges of every drop, then back up past
    // them all (it stops only below deeper boxes, walls). While that walk passes only max edges
    // it tells the pair cache nothing, so the edge waits at the top, and the widening walks it
    // down from there only past the edges above its new place. Any other call walks it down
    // first, so what follows sees Bullet's own state.
    Handle* waiting_ = nullptr;

    // Bullet's sortMinDown / sortMaxDown (down) and sortMinUp / sortMaxUp (up), for whichever
    // kind of edge sits at `edge`.
    void sortDown(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher);
    void sortUp(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher);
    // A box this handle's edge meets (adds) or leaves, if the two overlap on the other two axes.
    void tell(bool adds, Handle* moving, Handle* other, int axis, btDispatcher* dispatcher);
};

}  // namespace engine
