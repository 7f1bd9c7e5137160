#pragma once

// Bullet's dispatcher, reaching for the next pairs' bodies while it tests this one.
//
// The narrowphase walks the pair cache in its own order, which has nothing to do with where the
// bodies, their shapes and the pairs' contact records lie, so at 5000 drops nearly every pair
// starts by waiting on memory. Each pair here first asks for what a pair a few places on will
// read; the pairs are tested exactly as Bullet tests them, by Bullet's own near callback, in the
// same order.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "engine/physics/BulletBallContact.h"
#include "engine/physics/BulletPoolChain.h"

namespace engine {

class BulletDispatcher : public btCollisionDispatcher {
public:
    explicit BulletDispatcher(btCollisionConfiguration* configuration);

    // Balls against balls are tested by BulletBallContact, whose kept manifold the walk can then
    // ask for ahead too.
    void useBallContacts(BulletBallContact::CreateFunc& ballBall);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    // Bullet's, each from a pool of the chain (BulletPoolChain.h) instead of the heap.
    btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                         const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* memory) override;
    // How many pools of contact records and of algorithms are in use or were.
    size_t manifoldPools() const { return manifoldPools_.pools(); }
    size_t algorithmPools() const { return algorithmPools_.pools(); }

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    // The pair cache being walked, while it is; its pairs lie in one array.
    btOverlappingPairCache* walking_ = nullptr;
    bool ballContacts_ = false;
    BulletPoolChain manifoldPools_;
    BulletPoolChain algorithmPools_;
};

}  // namespace engine
