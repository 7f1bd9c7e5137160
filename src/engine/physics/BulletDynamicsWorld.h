#pragma once

// Bullet's world, less two walks over every body that gave the game nothing.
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

#include <btBulletDynamicsCommon.h>

namespace engine {

class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void synchronizeMotionStates() override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;

private:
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
