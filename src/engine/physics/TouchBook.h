#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/FlatMap.h"

namespace engine {

// Which pairs of colliders touch, kept from Bullet's news of each contact manifold that gains its
// first point or loses its last, so that a step costs what changed rather than every record: a
// touching pair needs nothing until its manifold empties, and a sleeping pile none at all.
//
// A pair, named by a key, counts as touching once one of its manifolds has a point of negative
// distance, and stays so while a manifold of it keeps any point, so a resting contact that
// flickers around zero depth is told once. A pair whose manifold is replaced within a step (a body
// rebuilt, say) stays touching.
class TouchBook {
public:

    // A manifold of the pair `key` got its first point.
    void started(const btPersistentManifold* manifold, uint64_t key);
    // A manifold lost its last point or went; manifolds the book never saw are ignored.
    void ended(const btPersistentManifold* manifold);

    // After a step: calls `entered(manifold, deepestPoint)` for each pair that began touching.
    // Only manifolds not yet touching, with a body awake, are looked at.
    template <class Entered>
    void collect(Entered&& entered) {
        for (size_t i = 0; i < watch_.size();) {
            const btPersistentManifold* m = watch_[i];
            if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) {
                ++i;  // Bullet leaves a sleeping pair's points as they are
                continue;
            }
            Entry& entry = *entries_.find(m);
            if (int* known = touching_.find(entry.key)) {
                ++*known;  // another manifold of a pair already touching
                touch(entry, i);
                continue;
            }
            const int deepest = deepestPoint(*m);
            if (deepest < 0 || !(m->getContactPoint(deepest).getDistance() < 0.0f)) {
                ++i;
                continue;
            }
            *touching_.insert(entry.key).first = 1;
            touch(entry, i);
            entered(*m, m->getContactPoint(deepest));
        }
        for (uint64_t key : ended_)
            if (const int* count = touching_.find(key); count && *count == 0) touching_.erase(key);
        ended_.clear();
    }

    size_t touchingCount() const { return touching_.size(); }
    size_t watchedCount() const { return watch_.size(); }

private:
    struct Entry {
        uint64_t key = 0;
        size_t watchSlot = 0;
        bool touching = false;
    };
    static int deepestPoint(const btPersistentManifold& m);
    // Moves the manifold at `slot` of the watch list into the touching ones.
    void touch(Entry& entry, size_t slot);
    void unwatch(size_t slot);

    FlatMap<const btPersistentManifold*, Entry> entries_;
    // Manifolds with points that have not touched yet.
    std::vector<const btPersistentManifold*> watch_;
    // Touching pairs, with how many of their manifolds touch; 0 until the next collect decides.
    FlatMap<uint64_t, int> touching_;
    std::vector<uint64_t> ended_;
};

}  // namespace engine
