#pragma once

// Ball against ball, with one manifold point kept, and its impulses, for as long as the balls touch.
//
// Bullet's own ball-ball test empties its manifold at every step and adds the point afresh. The
// point then starts each step with no impulse, so the solver must find a deep pile's weight anew
// every step (30 iterations held 2000 drops; 15 let some through the floor), and every touching
// pair of a pile was told to the contact book as ended and started again, every step.
//
// This one keeps the point, moved to where the balls touch now, so the solver starts from the
// last step's impulses, and keeps it while the balls are apart by less than Bullet's breaking
// distance, as Bullet's other tests keep theirs. That margin matters: a point that came and went
// with every tremble of a pile lost its carried impulse and came back with none, so the drops
// took their load in jolts and the pile boiled instead of falling asleep. The margin is 2 % of
// the smaller radius, so resting balls still lie as close as before.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine {

class BulletBallContact : public btActivatingCollisionAlgorithm {
public:
    BulletBallContact(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                      const btCollisionObjectWrapper* b);
    ~BulletBallContact() override;
    BulletBallContact(const BulletBallContact&) = delete;
    BulletBallContact& operator=(const BulletBallContact&) = delete;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;
    const btPersistentManifold* manifold() const { return manifold_; }

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine
