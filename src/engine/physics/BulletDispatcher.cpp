#include "engine/physics/BulletDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {
namespace {

// How far ahead the walk reaches: the bodies and contact record of the pair this many places on,
// then, once the bodies are near, the shapes of the pair half as far on.
constexpr int kAhead = 4;

void prefetchObject(const btCollisionObject* object) {
    // Its pose (the first two lines), then its shape, state and flags, which the dispatcher's
    // checks read first.
    const char* bytes = reinterpret_cast<const char*>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 200);
    __builtin_prefetch(bytes + 248);
}

const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

}  // namespace

BulletDispatcher::BulletDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&BulletDispatcher::nearCallback);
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
                prefetchObject(objectOf(ahead.m_pProxy0));
                prefetchObject(objectOf(ahead.m_pProxy1));
                if (ahead.m_algorithm) __builtin_prefetch(ahead.m_algorithm);
            }
            if (end - here > kAhead / 2) {
                const btBroadphasePair& near = here[kAhead / 2];
                __builtin_prefetch(objectOf(near.m_pProxy0)->getCollisionShape());
                __builtin_prefetch(objectOf(near.m_pProxy1)->getCollisionShape());
            }
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
