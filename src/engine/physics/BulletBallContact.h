#pragma once

// Ball against ball, with one manifold point kept for as long as the balls touch.
//
// Bullet's own ball-ball test empties its manifold at every step and adds the point afresh, and
// an emptied manifold is news: every touching pair of a pile was told as ended and started again,
// every step, to the world's contact book. This test works out the same point and hands the
// solver the same thing (a point that starts the step with no impulse, as Bullet's does), but in
// the point it kept, so a manifold empties only when its balls part.
//
// Starting ball points from the last step's impulses was tried: the pile boiled with 15 or 20
// solver iterations and, even with 30, fell asleep anywhere from 6 s to never.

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

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine
