#include "engine/physics/BulletSweep.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

using Edge = bt32BitAxisSweep3::Edge;

bool before(unsigned pos, const Edge& e) { return pos < e.m_pos; }

using Handle = bt32BitAxisSweep3::Handle;

// A passed edge's new index into its handle, picking the slot by a select rather than a
// branch: a sweep of mixed min and max edges would mispredict half of them.
inline void renumber(Handle* handle, int axis, unsigned isMax, unsigned index) {
    unsigned* slots = isMax ? handle->m_maxEdges : handle->m_minEdges;
    slots[axis] = index;
}

// The first index in [0, from] whose edge, and every edge after it below `from`, lies above
// `pos`: where an edge at `from` moving down stops. [0, from) is sorted and edges[0] is the
// low sentinel.
unsigned stopGoingDown(const Edge* edges, unsigned from, unsigned pos) {
    unsigned high = from;  // edges [high, from) lie above pos
    for (unsigned step = 1;; step *= 2) {
        if (step >= high) return static_cast<unsigned>(std::upper_bound(edges, edges + high, pos, before) - edges);
        const unsigned probe = high - step;
        if (edges[probe].m_pos <= pos)
            return static_cast<unsigned>(std::upper_bound(edges + probe + 1, edges + high, pos, before) - edges);
        high = probe;
    }
}

// The first index in (from, top] whose edge lies above `pos`, or top (the high sentinel):
// where an edge at `from` moving up stops, one past its new place. (from, top) is sorted.
unsigned stopGoingUp(const Edge* edges, unsigned from, unsigned top, unsigned pos) {
    unsigned low = from + 1;  // edges (from, low) lie at or below pos
    for (unsigned step = 1;; step *= 2) {
        if (low + step - 1 >= top) return static_cast<unsigned>(std::upper_bound(edges + low, edges + top, pos, before) - edges);
        const unsigned probe = low + step - 1;
        if (edges[probe].m_pos > pos)
            return static_cast<unsigned>(std::upper_bound(edges + low, edges + probe, pos, before) - edges);
        low = probe + 1;
    }
}

}  // namespace

BulletSweep::BulletSweep(const btVector3& worldMin, const btVector3& worldMax, unsigned maxHandles)
    : bt32BitAxisSweep3(worldMin, worldMax, maxHandles, nullptr, true) {}

btBroadphaseProxy* BulletSweep::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                            void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                            btDispatcher* dispatcher) {
    settle(dispatcher);
    // Made without a ray accelerator; with one, the base keeps it in step.
    if (m_raycastAccelerator)
        return bt32BitAxisSweep3::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                              collisionFilterMask, dispatcher);

    // Bullet's addHandle.
    unsigned min[3], max[3];
    quantize(min, aabbMin, 0);
    quantize(max, aabbMax, 1);
    const unsigned handle = allocHandle();
    Handle* h = getHandle(handle);
    h->m_uniqueId = static_cast<int>(handle);
    h->m_clientObject = userPtr;
    h->m_collisionFilterGroup = collisionFilterGroup;
    h->m_collisionFilterMask = collisionFilterMask;

    const unsigned limit = m_numHandles * 2;
    for (int axis = 0; axis < 3; ++axis) {
        m_pHandles[0].m_maxEdges[axis] += 2;
        Edge* edges = m_pEdges[axis];
        edges[limit + 1] = edges[limit - 1];
        edges[limit - 1].m_pos = min[axis];
        edges[limit - 1].m_handle = handle;
        edges[limit].m_pos = max[axis];
        edges[limit].m_handle = handle;
        h->m_minEdges[axis] = limit - 1;
        h->m_maxEdges[axis] = limit;
    }
    // Pairs are found on the last axis, once the other two are in place.
    for (int axis = 0; axis < 2; ++axis) {
        sortDown(axis, h->m_minEdges[axis], false, dispatcher);
        sortDown(axis, h->m_maxEdges[axis], false, dispatcher);
    }
    sortDown(2, h->m_minEdges[2], true, dispatcher);
    // The depth max edge waits if its walk down would pass only max edges (see the header).
    const Edge* depth = m_pEdges[2];
    const unsigned from = h->m_maxEdges[2];
    const unsigned stop = stopGoingDown(depth, from, depth[from].m_pos);
    if (stop != from && std::all_of(depth + stop, depth + from, [](const Edge& e) { return e.IsMax() != 0; })) {
        waiting_ = h;
    } else {
        sortDown(2, from, true, dispatcher);
    }
    return h;
}

void BulletSweep::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    settle(dispatcher);
    if (m_raycastAccelerator) {
        bt32BitAxisSweep3::destroyProxy(proxy, dispatcher);
        return;
    }
    // Bullet's removeHandle: the box's edges go up to the end, and the high sentinel comes down
    // over them.
    Handle* h = static_cast<Handle*>(proxy);
    if (!m_pairCache->hasDeferredRemoval()) m_pairCache->removeOverlappingPairsContainingProxy(h, dispatcher);
    const unsigned limit = m_numHandles * 2;
    for (int axis = 0; axis < 3; ++axis) m_pHandles[0].m_maxEdges[axis] -= 2;
    for (int axis = 0; axis < 3; ++axis) {
        Edge* edges = m_pEdges[axis];
        const unsigned max = h->m_maxEdges[axis];
        edges[max].m_pos = m_handleSentinel;
        sortUp(axis, max, false, dispatcher);
        const unsigned min = h->m_minEdges[axis];
        edges[min].m_pos = m_handleSentinel;
        sortUp(axis, min, false, dispatcher);
        edges[limit - 1].m_handle = 0;
        edges[limit - 1].m_pos = m_handleSentinel;
    }
    freeHandle(static_cast<unsigned>(h->m_uniqueId));
}

void BulletSweep::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                          btDispatcher* dispatcher) {
    Handle* h = static_cast<Handle*>(proxy);
    unsigned min[3], max[3];
    quantize(min, aabbMin, 0);
    quantize(max, aabbMax, 1);
    // The waiting edge is this box's and the box does not shrink in depth: Bullet would bring
    // the edge back up past those of the edges it passed that lie at or below its new place,
    // and no further, as they lie below everything else but the sentinel. Walking it down from
    // the top to its new place gives the same, and tells nothing either way, as it passes only
    // max edges. Its own edges on the other axes meet and leave the same boxes as they would
    // have: the waiting edge is above every edge it passed in either place.
    const bool carried = waiting_ == h && min[2] <= m_pEdges[2][h->m_minEdges[2]].m_pos;
    if (!carried) settle(dispatcher);
    waiting_ = nullptr;
    if (m_raycastAccelerator) {
        bt32BitAxisSweep3::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's setAabb and updateHandle.
    h->m_aabbMin = aabbMin;
    h->m_aabbMax = aabbMax;
    for (int axis = 0; axis < 3; ++axis) {
        Edge* edges = m_pEdges[axis];
        const unsigned emin = h->m_minEdges[axis];
        const unsigned emax = h->m_maxEdges[axis];
        const int dmin = static_cast<int>(min[axis]) - static_cast<int>(edges[emin].m_pos);
        const int dmax = static_cast<int>(max[axis]) - static_cast<int>(edges[emax].m_pos);
        edges[emin].m_pos = min[axis];
        edges[emax].m_pos = max[axis];
        if (carried && axis == 2) {
            if (dmin < 0) sortDown(axis, emin, true, dispatcher);
            sortDown(axis, emax, true, dispatcher);
            continue;
        }
        // Growing only adds pairs, shrinking only removes them.
        if (dmin < 0) sortDown(axis, emin, true, dispatcher);
        if (dmax > 0) sortUp(axis, emax, true, dispatcher);
        if (dmin > 0) sortUp(axis, emin, true, dispatcher);
        if (dmax < 0) sortDown(axis, emax, true, dispatcher);
    }
}

void BulletSweep::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    settle(nullptr);
    bt32BitAxisSweep3::aabbTest(aabbMin, aabbMax, callback);
}

void BulletSweep::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                          const btVector3& aabbMin, const btVector3& aabbMax) {
    settle(nullptr);
    bt32BitAxisSweep3::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void BulletSweep::calculateOverlappingPairs(btDispatcher* dispatcher) {
    settle(dispatcher);
    bt32BitAxisSweep3::calculateOverlappingPairs(dispatcher);
}

void BulletSweep::resetPool(btDispatcher* dispatcher) {
    settle(dispatcher);
    bt32BitAxisSweep3::resetPool(dispatcher);
}

void BulletSweep::settle(btDispatcher* dispatcher) {
    if (!waiting_) return;
    Handle* h = waiting_;
    waiting_ = nullptr;
    // It passes only max edges, so it tells nothing: the walk is the renumbering alone.
    sortDown(2, h->m_maxEdges[2], true, dispatcher);
}

void BulletSweep::tell(bool adds, Handle* moving, Handle* other, int axis, btDispatcher* dispatcher) {
    const int axis1 = (1 << axis) & 3;
    const int axis2 = (1 << axis1) & 3;
    if (!testOverlap2D(moving, other, axis1, axis2)) return;
    if (adds) {
        m_pairCache->addOverlappingPair(moving, other);
        if (m_userPairCallback) m_userPairCallback->addOverlappingPair(moving, other);
    } else {
        m_pairCache->removeOverlappingPair(moving, other, dispatcher);
        if (m_userPairCallback) m_userPairCallback->removeOverlappingPair(moving, other, dispatcher);
    }
}

void BulletSweep::sortDown(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher) {
    Edge* edges = m_pEdges[axis];
    const Edge moving = edges[edge];
    // Most moves of a body in a step cross no edge: one comparison, as in Bullet's walk.
    if (edges[edge - 1].m_pos <= moving.m_pos) return;
    const unsigned stop = stopGoingDown(edges, edge, moving.m_pos);
    Handle* h = getHandle(moving.m_handle);
    const bool movingMax = moving.IsMax() != 0;
    // A min edge going down meets the boxes whose max edge it passes; a max edge going down
    // leaves those whose min edge it passes. Told from the top down, as Bullet's walk goes.
    if (updateOverlaps) {
        for (unsigned i = edge; i-- > stop;) {
            const Edge& passed = edges[i];
            Handle* other = getHandle(passed.m_handle);
            const bool passedMax = passed.IsMax() != 0;
            if (passedMax != movingMax) tell(!movingMax, h, other, axis, dispatcher);
            renumber(other, axis, passedMax, i + 1);
        }
    } else {
        for (unsigned i = stop; i < edge; ++i) renumber(getHandle(edges[i].m_handle), axis, edges[i].IsMax(), i + 1);
    }
    std::memmove(edges + stop + 1, edges + stop, (edge - stop) * sizeof(Edge));
    edges[stop] = moving;
    (movingMax ? h->m_maxEdges : h->m_minEdges)[axis] = stop;
}

void BulletSweep::sortUp(int axis, unsigned edge, bool updateOverlaps, btDispatcher* dispatcher) {
    Edge* edges = m_pEdges[axis];
    const Edge moving = edges[edge];
    // The high sentinel, which Bullet's walk never passes.
    const unsigned top = m_numHandles * 2 + 1;
    if (edge + 1 >= top || edges[edge + 1].m_pos > moving.m_pos) return;
    const unsigned stop = stopGoingUp(edges, edge, top, moving.m_pos);
    Handle* h = getHandle(moving.m_handle);
    const bool movingMax = moving.IsMax() != 0;
    // A max edge going up meets the boxes whose min edge it passes; a min edge going up leaves
    // those whose max edge it passes. Told from the bottom up.
    if (updateOverlaps) {
        for (unsigned i = edge + 1; i < stop; ++i) {
            const Edge& passed = edges[i];
            Handle* other = getHandle(passed.m_handle);
            const bool passedMax = passed.IsMax() != 0;
            if (passedMax != movingMax) tell(movingMax, h, other, axis, dispatcher);
            renumber(other, axis, passedMax, i - 1);
        }
    } else {
        for (unsigned i = edge + 1; i < stop; ++i) renumber(getHandle(edges[i].m_handle), axis, edges[i].IsMax(), i - 1);
    }
    std::memmove(edges + edge, edges + edge + 1, (stop - 1 - edge) * sizeof(Edge));
    edges[stop - 1] = moving;
    (movingMax ? h->m_maxEdges : h->m_minEdges)[axis] = stop - 1;
}

}  // namespace engine
