#pragma once

// Asking early for what a walk over Bullet's records will read a few records on. The walks go in
// an order of their own (the pair cache's, the islands'), unrelated to where the records lie, so
// without this each record starts with a wait on memory. Prefetching reads nothing the walk
// uses: what it computes, and in what order, stays as it was.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::bullet {

// A body's pose (its first two lines), then its shape, flags, state and friction, which the
// dispatcher's checks and the solver's set-up read first.
inline void prefetchObject(const btCollisionObject* object) {
    const char* bytes = reinterpret_cast<const char*>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 200);
    __builtin_prefetch(bytes + 248);
}

// A manifold's first point, the one a ball contact keeps, and the bodies and count after the
// points.
inline void prefetchManifold(const btPersistentManifold* manifold) {
    const char* point = reinterpret_cast<const char*>(&manifold->getContactPoint(0));
    for (unsigned line = 0; line < sizeof(btManifoldPoint); line += 64) __builtin_prefetch(point + line);
    __builtin_prefetch(&manifold->getContactPoint(MANIFOLD_CACHE_SIZE - 1) + 1);
}

}  // namespace engine::bullet
