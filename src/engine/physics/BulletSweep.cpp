#include "engine/physics/BulletSweep.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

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

// The grid column (or row) of a place, the places beyond the grid in its outermost cells.
unsigned cellOf(unsigned pos, unsigned low, unsigned cell, unsigned count) {
    const unsigned c = pos <= low ? 0 : (pos - low) / cell;
    return std::min(c, count - 1);
}

}  // namespace

BulletSweep::BulletSweep(const btVector3& worldMin, const btVector3& worldMax, unsigned maxHandles)
    : bt32BitAxisSweep3(worldMin, worldMax, maxHandles, nullptr, true) {}

btBroadphaseProxy* BulletSweep::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                            void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                            btDispatcher* dispatcher) {
    // Made without a ray accelerator; with one, the base keeps it in step.
    if (m_raycastAccelerator) {
        settle(dispatcher);
        return bt32BitAxisSweep3::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                              collisionFilterMask, dispatcher);
    }
    // Bullet's addHandle, less the edges, which go in with the others waiting (settle).
    Waiting w{};
    quantize(w.madeMin, aabbMin, 0);
    quantize(w.madeMax, aabbMax, 1);
    std::copy(w.madeMin, w.madeMin + 3, w.min);
    std::copy(w.madeMax, w.madeMax + 3, w.max);
    const unsigned handle = allocHandle();
    Handle* h = getHandle(handle);
    h->m_uniqueId = static_cast<int>(handle);
    h->m_clientObject = userPtr;
    h->m_collisionFilterGroup = collisionFilterGroup;
    h->m_collisionFilterMask = collisionFilterMask;
    w.handle = h;
    w.dispatcher = dispatcher;
    waiting_.push_back(w);
    return h;
}

void BulletSweep::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (m_raycastAccelerator) {
        settle(dispatcher);
        bt32BitAxisSweep3::destroyProxy(proxy, dispatcher);
        return;
    }
    // Boxes made before this one goes out go in first, as they would have.
    if (!waiting_.empty()) settle(dispatcher);
    // Bullet's removeHandle, less the edges: its pairs go now, its edges with the others gone
    // before the sweep is next used (dropGone).
    Handle* h = static_cast<Handle*>(proxy);
    if (!m_pairCache->hasDeferredRemoval())
        m_pairCache->removeOverlappingPairsContainingProxy(h, dispatcher);
    for (int axis = 0; axis < 3; ++axis) {
        gone_[axis].push_back(h->m_minEdges[axis]);
        gone_[axis].push_back(h->m_maxEdges[axis]);
    }
    freeHandle(static_cast<unsigned>(h->m_uniqueId));
}

void BulletSweep::dropGone() {
    if (gone_[0].empty()) return;
    // The edge arrays hold the boxes still in and those gone; the boxes waiting are not in yet.
    const unsigned gone = static_cast<unsigned>(gone_[0].size());
    const unsigned newTop = (m_numHandles - static_cast<unsigned>(waiting_.size())) * 2 + 1;
    const unsigned oldTop = newTop + gone;
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<unsigned>& holes = gone_[axis];
        std::sort(holes.begin(), holes.end());
        Edge* edges = m_pEdges[axis];
        // Every edge above the lowest hole moves down past the holes below it, the high
        // sentinel included, keeping its order: where Bullet's walks to the top leave them.
        unsigned to = holes[0];
        size_t next = 0;
        for (unsigned from = holes[0]; from <= oldTop; ++from) {
            if (next < holes.size() && holes[next] == from) {
                ++next;
                continue;
            }
            edges[to] = edges[from];
            if (from != oldTop)
                renumber(getHandle(edges[to].m_handle), axis, edges[to].IsMax(), to);
            ++to;
        }
        m_pHandles[0].m_maxEdges[axis] = newTop;
        holes.clear();
    }
}

void BulletSweep::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                          btDispatcher* dispatcher) {
    Handle* h = static_cast<Handle*>(proxy);
    unsigned min[3], max[3];
    quantize(min, aabbMin, 0);
    quantize(max, aabbMax, 1);
    // The world widening the box it has just made waits with it, if the box only grows: the
    // walk that grows it is told in settle, straight after the box's own, as here.
    if (!waiting_.empty() && waiting_.back().handle == h && !waiting_.back().widened) {
        Waiting& w = waiting_.back();
        bool grows = true;
        for (int axis = 0; axis < 3; ++axis) grows = grows && min[axis] <= w.madeMin[axis] && max[axis] >= w.madeMax[axis];
        if (grows) {
            std::copy(min, min + 3, w.min);
            std::copy(max, max + 3, w.max);
            w.widened = true;
            h->m_aabbMin = aabbMin;
            h->m_aabbMax = aabbMax;
            return;
        }
    }
    settle(dispatcher);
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

void BulletSweep::settle(btDispatcher*) {
    dropGone();
    if (waiting_.empty()) return;
    // Where one waiting box's walks can reach: the boxes its widened bounds overlap on the play
    // plane (see tellWaiting). A grid over the waiting boxes' reach finds them, with cells the
    // size of a middling waiting box, grown until the grid has not many more cells than boxes.
    unsigned low[2] = {~0u, ~0u}, high[2] = {0, 0};
    sizes_.clear();
    for (const Waiting& w : waiting_) {
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], w.min[axis]);
            high[axis] = std::max(high[axis], w.max[axis]);
        }
        sizes_.push_back(std::max(w.max[0] - w.min[0], w.max[1] - w.min[1]));
    }
    gatherNear(low, high);
    unsigned cell = 1, columns = 1, rows = 1;
    if (waiting_.size() * near_.size() <= 4096) {
        // A few drops appearing: each looks at every box near them all, one empty cell.
        large_.resize(near_.size());
        std::iota(large_.begin(), large_.end(), 0u);
        cellStart_.assign(2, 0);
    } else {
        // The middle size: a vessel's walls, made with its drops, must not make the drops' cells.
        std::nth_element(sizes_.begin(), sizes_.begin() + static_cast<long>(sizes_.size() / 2), sizes_.end());
        cell = std::max(1u, sizes_[sizes_.size() / 2]);
        const auto span = [&](int axis) { return static_cast<uint64_t>(high[axis] - low[axis]) / cell + 1; };
        const uint64_t most = 4 * near_.size() + 64;
        // Each side first, so that the product cannot overflow.
        while (span(0) > most || span(1) > most || span(0) * span(1) > most) cell = cell > (~0u >> 1) ? ~0u : cell * 2;
        columns = static_cast<unsigned>(span(0));
        rows = static_cast<unsigned>(span(1));
        buildGrid(cell, low, columns, rows);
    }

    const unsigned firstNew = m_numHandles - static_cast<unsigned>(waiting_.size());
    mergeWaiting(firstNew);
    for (size_t i = 0; i < waiting_.size(); ++i) tellWaiting(i, cell, low, columns, rows);
    waiting_.clear();
}

void BulletSweep::gatherNear(const unsigned low[2], const unsigned high[2]) {
    near_.clear();
    // The boxes already in that reach the waiting boxes' bounds on the plane. Every such box has
    // its max edge at or above the low bound, and its min edge at or below the high bound, on
    // both axes: the shortest of those four runs of sorted edges is read. A few drops appearing
    // over a pile read the few boxes as high as they are, not the whole pile.
    const unsigned top = (m_numHandles - static_cast<unsigned>(waiting_.size())) * 2 + 1;
    const auto byPlace = [](const Edge& e, unsigned pos) { return e.m_pos < pos; };
    int axis = 0;
    bool maxEdges = true;
    unsigned first = 1, last = top;
    for (int a = 0; a < 2; ++a) {
        const Edge* edges = m_pEdges[a];
        const auto above = static_cast<unsigned>(std::lower_bound(edges + 1, edges + top, low[a], byPlace) - edges);
        const auto below = static_cast<unsigned>(
            std::upper_bound(edges + 1, edges + top, high[a], [](unsigned pos, const Edge& e) { return pos < e.m_pos; }) -
            edges);
        if (top - above < last - first) {
            axis = a, maxEdges = true, first = above, last = top;
        }
        if (below - 1 < last - first) {
            axis = a, maxEdges = false, first = 1, last = below;
        }
    }
    const Edge* xs = m_pEdges[0];
    const Edge* ys = m_pEdges[1];
    const Edge* run = m_pEdges[axis];
    for (unsigned i = first; i < last; ++i) {
        if ((run[i].IsMax() != 0) != maxEdges) continue;
        Handle* h = getHandle(run[i].m_handle);
        const unsigned min[2] = {xs[h->m_minEdges[0]].m_pos, ys[h->m_minEdges[1]].m_pos};
        const unsigned max[2] = {xs[h->m_maxEdges[0]].m_pos, ys[h->m_maxEdges[1]].m_pos};
        if (min[0] > high[0] || max[0] < low[0] || min[1] > high[1] || max[1] < low[1]) continue;
        near_.push_back({h, {min[0], min[1]}, {max[0], max[1]}, -1});
    }
    for (size_t i = 0; i < waiting_.size(); ++i) {
        const Waiting& w = waiting_[i];
        near_.push_back({w.handle, {w.min[0], w.min[1]}, {w.max[0], w.max[1]}, static_cast<int>(i)});
    }
}

void BulletSweep::buildGrid(unsigned cell, const unsigned low[2], unsigned columns, unsigned rows) {
    // Boxes wider or taller than two cells (walls, floors) are looked at by every waiting box.
    const auto isLarge = [&](const Near& n) {
        return n.max[0] - n.min[0] > 2 * static_cast<uint64_t>(cell) || n.max[1] - n.min[1] > 2 * static_cast<uint64_t>(cell);
    };
    large_.clear();
    cellStart_.assign(static_cast<size_t>(columns) * rows + 1, 0);
    const auto eachCell = [&](const Near& n, auto&& visit) {
        const unsigned x0 = cellOf(n.min[0], low[0], cell, columns), x1 = cellOf(n.max[0], low[0], cell, columns);
        const unsigned y0 = cellOf(n.min[1], low[1], cell, rows), y1 = cellOf(n.max[1], low[1], cell, rows);
        for (unsigned y = y0; y <= y1; ++y)
            for (unsigned x = x0; x <= x1; ++x) visit(static_cast<size_t>(y) * columns + x);
    };
    for (unsigned i = 0; i < near_.size(); ++i) {
        if (isLarge(near_[i])) {
            large_.push_back(i);
            continue;
        }
        eachCell(near_[i], [&](size_t c) { ++cellStart_[c + 1]; });
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(cellStart_.back());
    std::vector<unsigned>& fill = seen_;  // borrowed: reset below before it marks boxes seen
    fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (unsigned i = 0; i < near_.size(); ++i) {
        if (isLarge(near_[i])) continue;
        eachCell(near_[i], [&](size_t c) { cellItems_[fill[c]++] = i; });
    }
    seen_.assign(near_.size(), 0);
    seenStamp_ = 0;
}

void BulletSweep::mergeWaiting(unsigned firstNew) {
    // Each axis once, from the top down: a new edge goes above the edges already there at its
    // place, and above those of the boxes made before it, as each box's own walk would leave it.
    const unsigned oldTop = firstNew * 2 + 1;
    const unsigned newTop = m_numHandles * 2 + 1;
    for (int axis = 0; axis < 3; ++axis) {
        // By place, and among equal places in the order the boxes were made.
        newEdges_.clear();
        for (size_t i = 0; i < waiting_.size(); ++i) {
            const Waiting& w = waiting_[i];
            newEdges_.push_back(static_cast<uint64_t>(w.min[axis]) << 32 | (2 * i));
            newEdges_.push_back(static_cast<uint64_t>(w.max[axis]) << 32 | (2 * i + 1));
        }
        std::sort(newEdges_.begin(), newEdges_.end());
        Edge* edges = m_pEdges[axis];
        edges[newTop] = edges[oldTop];
        m_pHandles[0].m_maxEdges[axis] = newTop;
        unsigned from = oldTop - 1;
        unsigned to = newTop - 1;
        for (size_t j = newEdges_.size(); j-- > 0;) {
            Edge next;
            next.m_pos = static_cast<unsigned>(newEdges_[j] >> 32);
            next.m_handle = static_cast<unsigned>(waiting_[(newEdges_[j] & 0xffffffffu) / 2].handle->m_uniqueId);
            while (from >= 1 && edges[from].m_pos > next.m_pos) {
                edges[to] = edges[from];
                renumber(getHandle(edges[to].m_handle), axis, edges[to].IsMax(), to);
                --from;
                --to;
            }
            edges[to] = next;
            renumber(getHandle(next.m_handle), axis, next.IsMax(), to);
            --to;
        }
    }
}

void BulletSweep::tellWaiting(size_t index, unsigned cell, const unsigned low[2], unsigned columns, unsigned rows) {
    // The waiting box's walks, as Bullet makes them box after box (createProxy, then setAabb):
    //  0: its depth min edge, from the top down to its place as made, meets the boxes whose max
    //     edge it passes (those deeper than it, overlapping it as made on the plane);
    //  1: its depth max edge, from the top down, leaves those whose min edge it passes;
    //  2-7: widening, each axis in turn: the min edge down meets the boxes whose max edge it
    //     passes, the max edge up those whose min edge it passes; the other two axes as they are
    //     at that moment (widened for the axes before, as made for those after).
    // Every box one of them passes overlaps the widened box on the plane. An edge of a box made
    // before lies where it ends, and its final index orders the walks as the index it had then.
    const Waiting& w = waiting_[index];
    Handle* h = w.handle;
    for (auto& walk : walks_) walk.clear();
    const Edge* const* edges = m_pEdges;
    const auto consider = [&](const Near& n) {
        if (n.waiting >= static_cast<int>(index)) return;
        Handle* o = n.handle;
        const unsigned oMin[3] = {n.min[0], n.min[1], edges[2][o->m_minEdges[2]].m_pos};
        const unsigned oMax[3] = {n.max[0], n.max[1], edges[2][o->m_maxEdges[2]].m_pos};
        // Min and max edges never share a place (a min is even, a max odd), so an overlap by
        // index is an overlap by place.
        const auto overlaps = [&](int axis, const unsigned* min, const unsigned* max) {
            return min[axis] < oMax[axis] && oMin[axis] < max[axis];
        };
        const unsigned* madeMin = w.madeMin;
        const unsigned* madeMax = w.madeMax;
        if (overlaps(0, madeMin, madeMax) && overlaps(1, madeMin, madeMax)) {
            if (oMax[2] > madeMin[2]) walks_[0].push_back({o->m_maxEdges[2], o});
            if (oMin[2] > madeMax[2]) walks_[1].push_back({o->m_minEdges[2], o});
        }
        for (int axis = 0; axis < 3; ++axis) {
            const int a1 = (1 << axis) & 3;
            const int a2 = (1 << a1) & 3;
            const auto overlapsNow = [&](int other) {
                return other < axis ? overlaps(other, w.min, w.max) : overlaps(other, madeMin, madeMax);
            };
            if (!overlapsNow(a1) || !overlapsNow(a2)) continue;
            if (oMax[axis] > w.min[axis] && oMax[axis] < madeMin[axis])
                walks_[2 + 2 * axis].push_back({o->m_maxEdges[axis], o});
            if (oMin[axis] > madeMax[axis] && oMin[axis] <= w.max[axis])
                walks_[3 + 2 * axis].push_back({o->m_minEdges[axis], o});
        }
    };
    ++seenStamp_;
    const unsigned x0 = cellOf(w.min[0], low[0], cell, columns), x1 = cellOf(w.max[0], low[0], cell, columns);
    const unsigned y0 = cellOf(w.min[1], low[1], cell, rows), y1 = cellOf(w.max[1], low[1], cell, rows);
    for (unsigned y = y0; y <= y1; ++y)
        for (unsigned x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(y) * columns + x;
            for (unsigned k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                const unsigned item = cellItems_[k];
                if (seen_[item] == seenStamp_) continue;
                seen_[item] = seenStamp_;
                consider(near_[item]);
            }
        }
    for (unsigned item : large_) consider(near_[item]);

    // Down walks meet the edges from the top down, up walks from the bottom up.
    const auto byIndex = [](const Passed& a, const Passed& b) { return a.edge < b.edge; };
    for (int walk = 0; walk < 8; ++walk) {
        std::vector<Passed>& passed = walks_[walk];
        std::sort(passed.begin(), passed.end(), byIndex);
        const bool up = walk >= 2 && walk % 2 == 1;
        if (!up) std::reverse(passed.begin(), passed.end());
        for (const Passed& p : passed) tellPair(walk != 1, h, p.other, w.dispatcher);
    }
}

void BulletSweep::tellPair(bool adds, Handle* moving, Handle* other, btDispatcher* dispatcher) {
    if (adds) {
        m_pairCache->addOverlappingPair(moving, other);
        if (m_userPairCallback) m_userPairCallback->addOverlappingPair(moving, other);
    } else {
        m_pairCache->removeOverlappingPair(moving, other, dispatcher);
        if (m_userPairCallback) m_userPairCallback->removeOverlappingPair(moving, other, dispatcher);
    }
}

void BulletSweep::tell(bool adds, Handle* moving, Handle* other, int axis, btDispatcher* dispatcher) {
    const int axis1 = (1 << axis) & 3;
    const int axis2 = (1 << axis1) & 3;
    if (testOverlap2D(moving, other, axis1, axis2)) tellPair(adds, moving, other, dispatcher);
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
