#pragma once

// Bullet's world, less the walks over every body that gave the game nothing.
//
// - Before each step Bullet damps every body and predicts where it goes, asleep or not. A
//   sleeping body stands still, so there is nothing to damp or predict; and its predicted pose is
//   looked at only once it is awake, by which time the step has predicted it afresh. The damping
//   factor, a power of the drag for the step's length, is worked out once for each drag and step
//   rather than twice a body a step: the drops all share one.
// - After each step Bullet works out a pose between the last two steps for every awake body and
//   hands it to the body's motion state. The engine steps at its fixed step and reads the body's
//   own pose (its motion state only notes that the body moved), so the in-between pose is skipped.
//
// Both give exactly the figures Bullet's own steps give.
//
// - Bullet turns every awake body by its spin each step, twice (once to predict, once to move
//   it), through a quaternion and back. A body that does not spin keeps its orientation as it is
//   (Bullet's turn would only round it afresh), and so does a ball marked kTurnUnseen: a sphere's
//   contacts are the same whichever way it faces and the game does not show it, so only its
//   centre moves. Its spin still counts in its contacts.
// - Before collision detection Bullet predicts every awake body's next pose to see whether it
//   moves far enough to need a swept test, then looks at the answer only for bodies that asked
//   for swept tests. The drops do not ask, so their prediction is skipped.

#include <btBulletDynamicsCommon.h>

namespace engine {

class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A body flag: the body is a lone sphere whose orientation nobody reads, so it is not turned.
    static constexpr int kTurnUnseen = 1 << 16;

    void synchronizeMotionStates() override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    // Whether the body's orientation stays as it is over a step: it does not turn (Bullet's own
    // step would only round its orientation afresh), or its turn is unseen.
    static bool keepsOrientation(const btRigidBody& body);
    // Where the body is after `timeStep` at its speed.
    static void predict(btRigidBody& body, btScalar timeStep, btTransform& predicted);
    // The share of a speed kept over one step under a damping; the last few asked.
    btScalar kept(btScalar damping, btScalar timeStep);

    struct Kept {
        btScalar damping = -1.0f;
        btScalar timeStep = 0.0f;
        btScalar factor = 1.0f;
    };
    Kept kept_[2];
    int nextKept_ = 0;
};

}  // namespace engine
