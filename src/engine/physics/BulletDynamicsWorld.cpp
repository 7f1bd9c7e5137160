#include "engine/physics/BulletDynamicsWorld.h"

namespace engine {

btScalar BulletDynamicsWorld::kept(btScalar damping, btScalar timeStep) {
    for (const Kept& k : kept_)
        if (k.damping == damping && k.timeStep == timeStep) return k.factor;
    Kept& k = kept_[nextKept_];
    nextKept_ = (nextKept_ + 1) % 2;
    k = {damping, timeStep, btPow(btScalar(1) - damping, timeStep)};
    return k.factor;
}

void BulletDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject() || body.getActivationState() == ISLAND_SLEEPING) continue;
        // Bullet's own damping (the engine never asks for its extra damping of slow bodies).
        body.setLinearVelocity(body.getLinearVelocity() * kept(body.getLinearDamping(), timeStep));
        body.setAngularVelocity(body.getAngularVelocity() * kept(body.getAngularDamping(), timeStep));
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

void BulletDynamicsWorld::synchronizeMotionStates() {
    if (m_synchronizeAllMotionStates) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isActive() && body.getMotionState() && !body.isStaticOrKinematicObject())
            body.getMotionState()->setWorldTransform(body.getWorldTransform());
    }
}

}  // namespace engine
