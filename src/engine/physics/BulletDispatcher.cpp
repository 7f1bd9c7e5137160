#include "engine/physics/BulletDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/BulletPrefetch.h"

namespace engine {
namespace {

// How far ahead the walk reaches, each read needing the one before: the bodies and the pair's
// contact algorithm this many places on, then their shapes half as far on, then the kept contact
// of a pair of balls a quarter as far on.
constexpr int kAhead = 8;

const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// The manifold of a pair of balls, tested by a BulletBallContact (useBallContacts).
void prefetchBallContact(const btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    if (objectOf(pair.m_pProxy0)->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
        objectOf(pair.m_pProxy1)->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return;
    const btPersistentManifold* manifold = static_cast<const BulletBallContact*>(pair.m_algorithm)->manifold();
    if (!manifold) return;
    bullet::prefetchManifold(manifold);
}

}  // namespace

BulletDispatcher::BulletDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      manifoldPools_(m_persistentManifoldPoolAllocator),
      algorithmPools_(m_collisionAlgorithmPoolAllocator) {
    setNearCallback(&BulletDispatcher::nearCallback);
}

btPersistentManifold* BulletDispatcher::getNewManifold(const btCollisionObject* a,
                                                       const btCollisionObject* b) {
    m_persistentManifoldPoolAllocator = manifoldPools_.withRoom(m_persistentManifoldPoolAllocator);
    return btCollisionDispatcher::getNewManifold(a, b);
}

void BulletDispatcher::releaseManifold(btPersistentManifold* manifold) {
    m_persistentManifoldPoolAllocator =
        manifoldPools_.owner(manifold, m_persistentManifoldPoolAllocator);
    btCollisionDispatcher::releaseManifold(manifold);
}

void* BulletDispatcher::allocateCollisionAlgorithm(int size) {
    // An algorithm bigger than the pool's records (none of Bullet's or ours) goes to the heap.
    if (size <= m_collisionAlgorithmPoolAllocator->getElementSize())
        m_collisionAlgorithmPoolAllocator =
            algorithmPools_.withRoom(m_collisionAlgorithmPoolAllocator);
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void BulletDispatcher::freeCollisionAlgorithm(void* memory) {
    m_collisionAlgorithmPoolAllocator =
        algorithmPools_.owner(memory, m_collisionAlgorithmPoolAllocator);
    btCollisionDispatcher::freeCollisionAlgorithm(memory);
}

void BulletDispatcher::useBallContacts(BulletBallContact::CreateFunc& ballBall) {
    registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &ballBall);
    ballContacts_ = true;
}

void BulletDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                                 btDispatcher* dispatcher) {
    walking_ = pairCache;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    walking_ = nullptr;
}

void BulletDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info) {
    const BulletDispatcher& self = static_cast<const BulletDispatcher&>(dispatcher);
    if (self.walking_) {
        // The walk goes through the array in order (a pair it removes is replaced by the last,
        // which it then tests), so the pairs after this one are the ones coming.
        const btBroadphasePair* first = self.walking_->getOverlappingPairArrayPtr();
        const btBroadphasePair* end = first + self.walking_->getNumOverlappingPairs();
        const btBroadphasePair* here = &pair;
        if (here >= first && here < end) {
            if (end - here > kAhead) {
                const btBroadphasePair& ahead = here[kAhead];
                bullet::prefetchObject(objectOf(ahead.m_pProxy0));
                bullet::prefetchObject(objectOf(ahead.m_pProxy1));
                if (ahead.m_algorithm) __builtin_prefetch(ahead.m_algorithm);
            }
            if (end - here > kAhead / 2) {
                const btBroadphasePair& near = here[kAhead / 2];
                __builtin_prefetch(objectOf(near.m_pProxy0)->getCollisionShape());
                __builtin_prefetch(objectOf(near.m_pProxy1)->getCollisionShape());
            }
            if (self.ballContacts_ && end - here > kAhead / 4) prefetchBallContact(here[kAhead / 4]);
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
