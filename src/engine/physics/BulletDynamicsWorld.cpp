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
        predict(body, timeStep, body.getInterpolationWorldTransform());
    }
}

bool BulletDynamicsWorld::keepsOrientation(const btRigidBody& body) {
    return (body.getFlags() & kTurnUnseen) || body.getAngularVelocity().isZero();
}

void BulletDynamicsWorld::predict(btRigidBody& body, btScalar timeStep, btTransform& predicted) {
    if (!keepsOrientation(body)) {
        body.predictIntegratedTransform(timeStep, predicted);
        return;
    }
    predicted.setBasis(body.getWorldTransform().getBasis());
    predicted.setOrigin(body.getWorldTransform().getOrigin() + body.getLinearVelocity() * timeStep);
}

void BulletDynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    // Runs of bodies Bullet moves itself keep its order: a swept body meets the others where
    // they stand at that point of the walk.
    const int count = m_nonStaticRigidBodies.size();
    int run = 0;
    auto flush = [&](int end) {
        if (end > run) integrateTransformsInternal(&m_nonStaticRigidBodies[run], end - run, timeStep);
    };
    for (int i = 0; i < count; ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!keepsOrientation(body) || body.getCcdSquareMotionThreshold() != btScalar(0)) continue;
        flush(i);
        run = i + 1;
        body.setHitFraction(1.0f);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        btTransform predicted;
        predict(body, timeStep, predicted);
        body.proceedToTransform(predicted);
    }
    flush(count);
}

void BulletDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // A body without a swept-test threshold gets only the reset of its hit fraction from
        // Bullet's walk; the swept bodies keep their order, so their contacts come out the same.
        if (body->getCcdSquareMotionThreshold() == btScalar(0)) body->setHitFraction(1.0f);
        else createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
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
