#include "engine/physics/BulletBallContact.h"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

BulletBallContact::BulletBallContact(const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b) {}

BulletBallContact::~BulletBallContact() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void BulletBallContact::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

void BulletBallContact::processCollision(const btCollisionObjectWrapper* a,
                                         const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                         btManifoldResult* result) {
    const btScalar radiusA = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius();
    const btScalar radiusB = static_cast<const btSphereShape*>(b->getCollisionShape())->getRadius();
    const btVector3 apart = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
    const btScalar length = apart.length();
    const btScalar distance = length - (radiusA + radiusB);
    // Bullet's breaking distance, as a share of the smaller ball: a point lives through a tremble.
    const btScalar margin = gContactBreakingThreshold * std::min(radiusA, radiusB);
    if (distance > margin + result->m_closestPointDistanceThreshold) {
        // Apart: the point goes, and the solver holds nothing back between these balls.
        if (manifold_ && manifold_->getNumContacts() > 0) manifold_->clearManifold();
        return;
    }
    if (!manifold_)
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const btVector3 normalOnB = length > SIMD_EPSILON ? apart / length : btVector3(1, 0, 0);
    const btVector3 onB = b->getWorldTransform().getOrigin() + normalOnB * radiusB;

    if (manifold_->getNumContacts() > 0) {
        // Put the kept point where the new one is, in the frame the manifold matches points in,
        // so that the manifold takes the new point for the kept one and keeps its impulses.
        const bool swapped = manifold_->getBody0() != a->getCollisionObject();
        const btVector3 onA = onB + normalOnB * distance;
        const btCollisionObject& first = *(swapped ? b : a)->getCollisionObject();
        manifold_->getContactPoint(0).m_localPointA = first.getWorldTransform().invXform(onA);
    }
    result->addContactPoint(normalOnB, onB, distance);
    // Should the manifold still have added a point, the newest (its last) is the one to keep:
    // removing the first moves the last into its place.
    while (manifold_->getNumContacts() > 1) manifold_->removeContactPoint(0);
}

btCollisionAlgorithm* BulletBallContact::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BulletBallContact));
    return new (memory) BulletBallContact(info, a, b);
}

}  // namespace engine
