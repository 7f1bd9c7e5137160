// The engine's Bullet world steps a pile exactly as Bullet's own world does: the same poses, the
// same sleepers, the same motion-state news, the same swept tests, down to the last bit.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletDynamicsWorld.h"

namespace {

// Counts the news a body's motion state is given.
class CountingMotion : public btMotionState {
public:
    explicit CountingMotion(const btTransform& start) : start_(start) {}
    // Bullet reads a body's starting pose from here when the body is built with a motion state.
    void getWorldTransform(btTransform& pose) const override { pose = start_; }
    // The pose is dropped and only the call counted. Bullet skips sleeping bodies when it hands
    // out poses, so the count also shows when a body was awake.
    void setWorldTransform(const btTransform&) override { ++told; }
    int told = 0;

private:
    btTransform start_;
};

// World must take the same four constructor arguments as btDiscreteDynamicsWorld, so both piles
// are built by identical code.
template <class World>
class Pile {
public:
    // A vessel of balls with drag and a box tumbling on top, dropped so they settle and sleep.
    Pile() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_numIterations = 20;
        // Sizes are half extents: the floor's top lies at y = 0, and the walls' inner faces at x =
        // -1 and x = 1.
        add(std::make_unique<btBoxShape>(btVector3(2, 0.1f, 1)), btVector3(0, -0.1f, 0), 0.0f);
        add(std::make_unique<btBoxShape>(btVector3(0.1f, 5, 1)), btVector3(-1.1f, 5, 0), 0.0f);
        add(std::make_unique<btBoxShape>(btVector3(0.1f, 5, 1)), btVector3(1.1f, 5, 0), 0.0f);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 7; ++column) {
                // The rightmost ball of a shifted row sits at -0.8 + 6 * 0.26 + 0.07 = 0.83 and
                // reaches 0.95 with its radius, just short of the wall.
                btRigidBody& ball = add(std::make_unique<btSphereShape>(0.12f),
                                        btVector3(-0.8f + 0.26f * static_cast<float>(column) + (row % 2 ? 0.07f : 0.0f),
                                                  0.2f + 0.3f * static_cast<float>(row), 0),
                                        0.05f);
                ball.setDamping(0.1f, 0.4f);
                // Balls move only in the x-y plane and, by the next line, turn only about z.
                ball.setLinearFactor(btVector3(1, 1, 0));
                ball.setAngularFactor(btVector3(0, 0, 1));
            }
        // Beside the vessel, a ball shot at the floor fast enough to pass through it in one step
        // unless its swept test stops it.
        shot_ = &add(std::make_unique<btSphereShape>(0.12f), btVector3(1.6f, 3.0f, 0), 0.05f);
        // At 60 units a second the ball covers 1 unit per step, far over this threshold, while
        // floor and ball together are only 0.44 thick.
        shot_->setCcdMotionThreshold(0.06f);
        shot_->setCcdSweptSphereRadius(0.05f);
        shot_->setLinearVelocity(btVector3(0, -60.0f, 0));
        // Added last on purpose: the test reaches this box through bodies().back().
        add(std::make_unique<btBoxShape>(btVector3(0.2f, 0.1f, 0.2f)), btVector3(0.3f, 2.0f, 0), 0.2f).setDamping(0.3f, 0.6f);
    }
    // Members die in reverse order, so the bodies go before the world. They must leave it first,
    // or its destructor would follow dangling pointers.
    ~Pile() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }
    // The world holds pointers to this object's own members, so a copy would refer to the wrong
    // pile.
    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;

    void steps(int n) {
        // With zero substeps allowed, Bullet advances once by exactly the time given, with no
        // leftover time or interpolation.
        for (int i = 0; i < n; ++i) world_.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }
    int told(size_t i) const { return motions_[i] ? motions_[i]->told : 0; }
    const btRigidBody& shot() const { return *shot_; }

private:
    btRigidBody& add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, btScalar mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform start = btTransform::getIdentity();
        start.setOrigin(at);
        // Static bodies get a null entry, which keeps motions_ and bodies_ on the same index for
        // told().
        motions_.push_back(mass > 0 ? std::make_unique<CountingMotion>(start) : nullptr);
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions_.back().get(), shape.get(), inertia);
        // Used by the static bodies, which have no motion state to supply a pose.
        info.m_startWorldTransform = start;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        // Moving the pointer leaves the shape where it is, so the address the body holds stays
        // good.
        shapes_.push_back(std::move(shape));
        world_.addRigidBody(bodies_.back().get());
        return *bodies_.back();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    World world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<CountingMotion>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    // Not owned: points into bodies_, and stays valid as that vector grows because the bodies
    // themselves don't move.
    btRigidBody* shot_ = nullptr;
};

// Exact comparison with no tolerance; a NaN in either pose counts as a difference.
bool samePose(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        if (!(a.getBasis()[r] == b.getBasis()[r])) return false;
    return a.getOrigin() == b.getOrigin();
}

TEST(BulletDynamicsWorldTest, StepsAPileExactlyAsBulletsOwnWorld) {
    Pile<btDiscreteDynamicsWorld> own;
    Pile<engine::BulletDynamicsWorld> engine;
    int sleepers = 0;
    // Falling, settling, and long enough for the pile to fall asleep; then the box is woken.
    for (int phase = 0; phase < 4; ++phase) {
        own.steps(150);
        engine.steps(150);
        if (phase == 2) {
            // An impulse alone doesn't wake a sleeping body, hence activate(). At mass 0.2 it adds
            // (2.5, 5, 0) to the velocity, which this phase's comparison already sees and the last
            // phase plays out.
            own.bodies().back()->applyCentralImpulse(btVector3(0.5f, 1.0f, 0));
            own.bodies().back()->activate();
            engine.bodies().back()->applyCentralImpulse(btVector3(0.5f, 1.0f, 0));
            engine.bodies().back()->activate();
        }
        // Both piles add bodies in the same order, so equal indices mean the same body.
        for (size_t i = 0; i < own.bodies().size(); ++i) {
            const btRigidBody& a = *own.bodies()[i];
            const btRigidBody& b = *engine.bodies()[i];
            ASSERT_TRUE(samePose(a.getWorldTransform(), b.getWorldTransform())) << "body " << i << ", phase " << phase;
            ASSERT_EQ(a.getLinearVelocity(), b.getLinearVelocity()) << "body " << i << ", phase " << phase;
            ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i << ", phase " << phase;
            ASSERT_EQ(own.told(i), engine.told(i)) << "body " << i << ", phase " << phase;
            sleepers += a.getActivationState() == ISLAND_SLEEPING;
        }
    }
    EXPECT_GT(sleepers, 0) << "the pile never fell asleep, so sleeping bodies were not tried";
    // Resting on the floor puts the centre near 0.12; below the floor it would be negative. The
    // engine's ball suffices, as the asserts above tied both poses together.
    EXPECT_GT(engine.shot().getWorldTransform().getOrigin().y(), 0.0f) << "the shot ball passed through the floor";
}

}  // namespace
