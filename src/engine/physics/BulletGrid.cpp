#include "engine/physics/BulletGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine {

namespace {

// Bullet's 32-bit sweep: places run from 0 to the sentinel, mins even and maxes odd.
constexpr unsigned kSentinel = 0x7fffffff;
constexpr unsigned kMask = 0xfffffffe;

// Whether two quantized boxes overlap: a min and a max never share a place, so this is the
// sweep's own test.
bool overlaps(const unsigned* aMin, const unsigned* aMax, const unsigned* bMin,
              const unsigned* bMax) {
    return aMin[0] < bMax[0] && bMin[0] < aMax[0] && aMin[1] < bMax[1] && bMin[1] < aMax[1] &&
           aMin[2] < bMax[2] && bMin[2] < aMax[2];
}

// The same, every comparison made.
bool overlapsEvenly(const unsigned* aMin, const unsigned* aMax, const unsigned* bMin,
                    const unsigned* bMax) {
    return (aMin[0] < bMax[0]) & (bMin[0] < aMax[0]) & (aMin[1] < bMax[1]) & (bMin[1] < aMax[1]) &
           (aMin[2] < bMax[2]) & (bMin[2] < aMax[2]);
}

template <class T>
void swapRemove(std::vector<T*>& items, uint32_t T::*index, T& item) {
    T* last = items.back();
    items[item.*index] = last;
    last->*index = item.*index;
    items.pop_back();
    item.*index = ~0u;
}

}  // namespace

BulletGrid::BulletGrid(const btVector3& worldMin, const btVector3& worldMax, btScalar cellSize)
    : worldMin_(worldMin), worldMax_(worldMax) {
    const btScalar top(kSentinel);
    quantize_ = btVector3(top, top, top) / (worldMax - worldMin);
    for (int axis = 0; axis < 2; ++axis) {
        // A cell's key holds 16 bits of each axis.
        const double fewest = std::ceil(double{kSentinel} / 65535.0) + 1.0;
        const double units =
            std::max(fewest, std::min(double{kSentinel}, double{cellSize} * quantize_[axis]));
        cellUnits_[axis] = static_cast<unsigned>(units);
        cellCount_[axis] = kSentinel / cellUnits_[axis] + 1;
    }
}

BulletGrid::~BulletGrid() = default;

void BulletGrid::quantize(unsigned out[3], const btVector3& point, unsigned isMax) const {
    const btVector3 v = (point - worldMin_) * quantize_;
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = v[axis] <= 0 ? isMax
                    : v[axis] >= btScalar(kSentinel)
                        ? (kSentinel & kMask) | isMax
                        : (static_cast<unsigned>(v[axis]) & kMask) | isMax;
}

BulletGrid::Range BulletGrid::rangeOf(const unsigned min[3], const unsigned max[3]) const {
    return {min[0] / cellUnits_[0], min[1] / cellUnits_[1], max[0] / cellUnits_[0],
            max[1] / cellUnits_[1]};
}

BulletGrid::Range BulletGrid::clampedRange(long long x0, long long y0, long long x1,
                                           long long y1) const {
    const auto clamp = [&](long long c, int axis) {
        return static_cast<unsigned>(std::clamp<long long>(c, 0, cellCount_[axis] - 1));
    };
    return {clamp(x0, 0), clamp(y0, 1), clamp(x1, 0), clamp(y1, 1)};
}

uint32_t BulletGrid::cellAt(unsigned x, unsigned y, bool make) {
    const uint32_t key = (y << 16 | x) + 1;
    if (!make) {
        const uint32_t* found = cellIndex_.find(key);
        return found ? *found : kNone;
    }
    auto [index, made] = cellIndex_.insert(key);
    if (made) {
        *index = static_cast<uint32_t>(cells_.size());
        cells_.emplace_back();
    }
    return *index;
}

void BulletGrid::list(Proxy& p, const Range& r) {
    p.isListed = true;
    p.listed = r;
    hot_[p.index].listedX0 = static_cast<uint16_t>(r.x0);
    hot_[p.index].listedY0 = static_cast<uint16_t>(r.y0);
    if (isLarge(r)) {
        p.large = static_cast<uint32_t>(large_.size());
        large_.push_back(&p);
        return;
    }
    const bool small = isSmall(r);
    for (unsigned y = r.y0; y <= r.y1; ++y)
        for (unsigned x = r.x0; x <= r.x1; ++x) {
            const uint32_t c = cellAt(x, y, true);
            cells_[c].push_back(p.index);
            if (small) p.slots[(y - r.y0) * 2 + (x - r.x0)] = c;
        }
}

void BulletGrid::unlist(Proxy& p) {
    if (!p.isListed) return;
    p.isListed = false;
    if (p.large != kNone) {
        swapRemove(large_, &Proxy::large, p);
        return;
    }
    const Range& r = p.listed;
    const bool small = isSmall(r);
    for (unsigned y = r.y0; y <= r.y1; ++y)
        for (unsigned x = r.x0; x <= r.x1; ++x) {
            std::vector<uint32_t>& cell =
                cells_[small ? p.slots[(y - r.y0) * 2 + (x - r.x0)] : cellAt(x, y, false)];
            // In order: the order boxes meet in is the order their contacts reach the solver.
            cell.erase(std::find(cell.begin(), cell.end(), p.index));
        }
}

void BulletGrid::markMoved(Proxy& p) {
    uint32_t& moved = hot_[p.index].moved;
    if (moved != kNone) return;
    moved = static_cast<uint32_t>(moved_.size());
    moved_.push_back(&p);
}

template <class Visit>
void BulletGrid::eachNeighbour(Proxy& p, Visit&& visit) {
    if (p.large != kNone) {
        for (Proxy* q : live_)
            if (q != &p && q->isListed) visit(q->index);
        return;
    }
    const Range& r = p.listed;
    const bool small = isSmall(r);
    for (unsigned y = r.y0; y <= r.y1; ++y)
        for (unsigned x = r.x0; x <= r.x1; ++x) {
            const uint32_t c = small ? p.slots[(y - r.y0) * 2 + (x - r.x0)] : cellAt(x, y, false);
            for (const uint32_t q : cells_[c]) {
                // Two boxes sharing several cells meet in the first of them only.
                const Hot& h = hot_[q];
                if (q == p.index || std::max<unsigned>(r.x0, h.listedX0) != x ||
                    std::max<unsigned>(r.y0, h.listedY0) != y)
                    continue;
                visit(q);
            }
        }
    for (Proxy* q : large_)
        if (q != &p) visit(q->index);
}

template <class Visit>
void BulletGrid::eachListedIn(const Range& r, Visit&& visit) {
    for (unsigned y = r.y0; y <= r.y1; ++y)
        for (unsigned x = r.x0; x <= r.x1; ++x) {
            const uint32_t c = cellAt(x, y, false);
            if (c == kNone) continue;
            for (const uint32_t q : cells_[c]) {
                const Hot& h = hot_[q];
                if (h.moved != kNone || std::max<unsigned>(r.x0, h.listedX0) != x ||
                    std::max<unsigned>(r.y0, h.listedY0) != y)
                    continue;
                visit(*proxies_[q]);
            }
        }
    for (Proxy* q : large_)
        if (hot_[q->index].moved == kNone) visit(*q);
}

btBroadphaseProxy* BulletGrid::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                           void* userPtr, int collisionFilterGroup,
                                           int collisionFilterMask, btDispatcher*) {
    uint32_t index;
    if (!freeIds_.empty()) {
        index = freeIds_.back();
        freeIds_.pop_back();
        pool_[index] = Proxy{};
        hot_[index] = Hot{};
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
        hot_.emplace_back();
        proxies_.push_back(&pool_.back());
    }
    Proxy& p = pool_[index];
    static_cast<btBroadphaseProxy&>(p) =
        btBroadphaseProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    p.index = index;
    p.m_uniqueId = static_cast<int>(index) + 1;
    quantize(hot_[index].min, aabbMin, 0);
    quantize(hot_[index].max, aabbMax, 1);
    p.live = static_cast<uint32_t>(live_.size());
    live_.push_back(&p);
    // Its pairs are found in the next pass, with those of the boxes that moved.
    markMoved(p);
    return &p;
}

void BulletGrid::removePairsOf(Proxy& p, btDispatcher* dispatcher) {
    eachNeighbour(p, [&](uint32_t qi) {
        Proxy& q = *proxies_[qi];
        if (q.paired && overlaps(p.pairedMin, p.pairedMax, q.pairedMin, q.pairedMax))
            pairs_.removeOverlappingPair(&p, &q, dispatcher);
    });
}

void BulletGrid::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Proxy& p = static_cast<Proxy&>(*proxy);
    // Its pairs are those of the boxes its paired bounds overlap: looked up one by one rather
    // than found by a walk over every pair.
    if (p.paired) removePairsOf(p, dispatcher);
    unlist(p);
    if (uint32_t& moved = hot_[p.index].moved; moved != kNone) {
        Proxy* last = moved_.back();
        moved_[moved] = last;
        hot_[last->index].moved = moved;
        moved_.pop_back();
        moved = kNone;
    }
    swapRemove(live_, &Proxy::live, p);
    p.m_clientObject = nullptr;
    freeIds_.push_back(p.index);
}

void BulletGrid::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher*) {
    Proxy& p = static_cast<Proxy&>(*proxy);
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    unsigned min[3], max[3];
    quantize(min, aabbMin, 0);
    quantize(max, aabbMax, 1);
    // A body that moved less than a unit (about a millionth of a metre), and every resting one
    // the world refreshes, costs nothing more.
    Hot& h = hot_[p.index];
    if (std::equal(min, min + 3, h.min) && std::equal(max, max + 3, h.max)) return;
    std::copy(min, min + 3, h.min);
    std::copy(max, max + 3, h.max);
    markMoved(p);
}

void BulletGrid::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void BulletGrid::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (moved_.empty()) return;
    // A pair of two moved boxes is told by the one that moved first: each finds the other.
    const auto count = static_cast<uint32_t>(moved_.size());

    // The pairs that end: looked for near each moved box, or, when many boxes moved, in the
    // pair cache, which holds a few pairs a box.
    if (uint64_t{count} * 16 < static_cast<uint64_t>(pairs_.getNumOverlappingPairs()))
        removeEndedPairsNear(dispatcher);
    else
        removeEndedPairsOfAll(dispatcher);

    // Listed where they are now.
    for (Proxy* p : moved_) {
        const Hot& h = hot_[p->index];
        const Range r = rangeOf(h.min, h.max);
        if (p->isListed && (p->large != kNone ? isLarge(r) : r == p->listed)) continue;
        unlist(*p);
        list(*p, r);
    }

    // The pairs that begin, filtered as the pair cache would.
    for (uint32_t i = 0; i < count; ++i) {
        Proxy& p = *moved_[i];
        const Hot self = hot_[p.index];
        const auto begins = [&](uint32_t qi) {
            Proxy& q = *proxies_[qi];
            if (p.paired && q.paired &&
                overlaps(p.pairedMin, p.pairedMax, q.pairedMin, q.pairedMax))
                return;
            if (pairs_.needsBroadphaseCollision(&p, &q)) pairs_.addOverlappingPair(&p, &q);
        };
        if (p.large != kNone || !isSmall(p.listed)) {
            eachNeighbour(p, [&](uint32_t qi) {
                const Hot& h = hot_[qi];
                if (h.moved > i && overlaps(self.min, self.max, h.min, h.max)) begins(qi);
            });
            continue;
        }
        // A drop's look, some thirty boxes a step, with one branch a box: most are passed over,
        // and which ones is as good as random, so every test is made and the answers combined.
        const Range& r = p.listed;
        for (unsigned y = r.y0; y <= r.y1; ++y)
            for (unsigned x = r.x0; x <= r.x1; ++x)
                for (const uint32_t qi : cells_[p.slots[(y - r.y0) * 2 + (x - r.x0)]]) {
                    const Hot& h = hot_[qi];
                    // Past the boxes that moved before it, and itself (at i).
                    const bool meets = (h.moved > i) & (std::max<unsigned>(r.x0, h.listedX0) == x) &
                                       (std::max<unsigned>(r.y0, h.listedY0) == y) &
                                       overlapsEvenly(self.min, self.max, h.min, h.max);
                    if (meets) begins(qi);
                }
        for (Proxy* q : large_) {
            const Hot& h = hot_[q->index];
            if (h.moved > i && overlaps(self.min, self.max, h.min, h.max)) begins(q->index);
        }
    }

    for (Proxy* p : moved_) {
        Hot& h = hot_[p->index];
        std::copy(h.min, h.min + 3, p->pairedMin);
        std::copy(h.max, h.max + 3, p->pairedMax);
        p->paired = true;
        h.moved = kNone;
    }
    moved_.clear();
}

void BulletGrid::removeEndedPairsNear(btDispatcher* dispatcher) {
    // Every box is still listed by its paired bounds, so two boxes that overlapped share a cell,
    // however far either went since.
    const auto count = static_cast<uint32_t>(moved_.size());
    for (uint32_t i = 0; i < count; ++i) {
        Proxy& p = *moved_[i];
        if (!p.paired) continue;
        const Hot self = hot_[p.index];
        eachNeighbour(p, [&](uint32_t qi) {
            const Hot& h = hot_[qi];
            if (h.moved < i || overlaps(self.min, self.max, h.min, h.max)) return;
            Proxy& q = *proxies_[qi];
            if (q.paired && overlaps(p.pairedMin, p.pairedMax, q.pairedMin, q.pairedMax))
                pairs_.removeOverlappingPair(&p, &q, dispatcher);
        });
    }
}

void BulletGrid::removeEndedPairsOfAll(btDispatcher* dispatcher) {
    // From the end: a removal moves the last pair, already looked at, into the gap.
    btBroadphasePairArray& array = pairs_.getOverlappingPairArray();
    for (int i = array.size(); i-- > 0;) {
        btBroadphasePair& pair = array[i];
        auto& p = static_cast<Proxy&>(*pair.m_pProxy0);
        auto& q = static_cast<Proxy&>(*pair.m_pProxy1);
        const Hot& a = hot_[p.index];
        const Hot& b = hot_[q.index];
        if ((a.moved != kNone || b.moved != kNone) && !overlaps(a.min, a.max, b.min, b.max))
            pairs_.removeOverlappingPair(&p, &q, dispatcher);
    }
}

void BulletGrid::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
    const auto test = [&](Proxy& q) {
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, q.m_aabbMin, q.m_aabbMax)) callback.process(&q);
    };
    unsigned min[3], max[3];
    quantize(min, aabbMin, 0);
    quantize(max, aabbMax, 1);
    // A box's quantized max may lie up to a unit inside its own bounds.
    const Range r = clampedRange((min[0] - 2ll) / cellUnits_[0], (min[1] - 2ll) / cellUnits_[1],
                                 (max[0] + 2ll) / cellUnits_[0], (max[1] + 2ll) / cellUnits_[1]);
    if (r.cells() > live_.size()) {
        for (Proxy* q : live_) test(*q);
        return;
    }
    eachListedIn(r, test);
    // Boxes that moved since the last pass are not yet listed where they are.
    for (Proxy* q : moved_) test(*q);
}

void BulletGrid::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
    // The cells the ray's path crosses, widened by the cast box and a few units, column by
    // column: in each column, the heights the path spans over the column's width.
    struct Column {
        unsigned x, y0, y1;
    };
    std::vector<Column> columns;
    constexpr double kSlack = 4.0;
    double from[2], to[2], low[2], high[2];
    for (int axis = 0; axis < 2; ++axis) {
        from[axis] = (double{rayFrom[axis]} - worldMin_[axis]) * quantize_[axis];
        to[axis] = (double{rayTo[axis]} - worldMin_[axis]) * quantize_[axis];
        low[axis] = double{aabbMin[axis]} * quantize_[axis] - kSlack;
        high[axis] = double{aabbMax[axis]} * quantize_[axis] + kSlack;
    }
    const auto cellOf = [&](double place, int axis) {
        return static_cast<long long>(std::clamp(std::floor(place / cellUnits_[axis]), -1.0,
                                                 static_cast<double>(cellCount_[axis])));
    };
    const Range span = clampedRange(cellOf(std::min(from[0], to[0]) + low[0], 0), 0,
                                    cellOf(std::max(from[0], to[0]) + high[0], 0), 0);
    const double dx = to[0] - from[0];
    const double dy = to[1] - from[1];
    constexpr double kFar = std::numeric_limits<double>::infinity();
    uint64_t cells = 0;
    for (unsigned x = span.x0; x <= span.x1; ++x) {
        // The outermost columns reach beyond the world, where clamped boxes are listed.
        const double left = x == 0 ? -kFar : static_cast<double>(x) * cellUnits_[0];
        const double right =
            x + 1 == cellCount_[0] ? kFar : static_cast<double>(x + 1) * cellUnits_[0];
        double t0 = 0.0, t1 = 1.0;
        if (dx != 0.0) {
            const double a = (left - high[0] - from[0]) / dx;
            const double b = (right - low[0] - from[0]) / dx;
            t0 = std::max(0.0, std::min(a, b));
            t1 = std::min(1.0, std::max(a, b));
            if (t0 > t1) continue;
        }
        const double y0 = from[1] + t0 * dy, y1 = from[1] + t1 * dy;
        const Range rows = clampedRange(0, cellOf(std::min(y0, y1) + low[1], 1), 0,
                                        cellOf(std::max(y0, y1) + high[1], 1));
        columns.push_back({x, rows.y0, rows.y1});
        cells += rows.y1 - rows.y0 + 1;
        if (cells > live_.size()) break;
    }

    if (cells > live_.size()) {
        for (Proxy* q : live_) rayCallback.process(q);
        return;
    }
    if (++rayStamp_ == 0) {
        for (Proxy* q : live_) q->seen = 0;
        rayStamp_ = 1;
    }
    for (const Column& column : columns)
        for (unsigned y = column.y0; y <= column.y1; ++y) {
            const uint32_t c = cellAt(column.x, y, false);
            if (c == kNone) continue;
            for (const uint32_t qi : cells_[c]) {
                Proxy* q = proxies_[qi];
                if (hot_[qi].moved != kNone || q->seen == rayStamp_) continue;
                q->seen = rayStamp_;
                rayCallback.process(q);
            }
        }
    for (Proxy* q : large_)
        if (hot_[q->index].moved == kNone) rayCallback.process(q);
    for (Proxy* q : moved_) rayCallback.process(q);
}

void BulletGrid::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = worldMin_;
    aabbMax = worldMax_;
}

void BulletGrid::resetPool(btDispatcher*) {
    if (!live_.empty()) return;
    pool_.clear();
    hot_.clear();
    proxies_.clear();
    freeIds_.clear();
    moved_.clear();
    large_.clear();
    cells_.clear();
    cellIndex_ = {};
}

void BulletGrid::printStats() {
    std::printf("grid broadphase: %zu boxes (%zu large, %zu moved), %zu cells, %d pairs\n",
                live_.size(), large_.size(), moved_.size(), cells_.size(),
                pairs_.getNumOverlappingPairs());
}

}  // namespace engine
