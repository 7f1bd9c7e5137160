// The engine's ball-ball contact against Bullet's own, on plain Bullet worlds.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletBallContact.h"
#include "engine/physics/Physics3D.h"

namespace {

// News of ball-ball manifolds, counted while a test runs; the engine's own hooks are put back after.
int started = 0;
int ended = 0;

bool betweenBalls(const btPersistentManifold& m) {
    return m.getBody0()->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
           m.getBody1()->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

class BallWorld {
public:
    // The game's solver settings, with the engine's ball-ball test or Bullet's own.
    explicit BallWorld(bool engineContact, btScalar gravity = -9.81f) {
        if (engineContact)
            dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &ballBall_);
        world_.setGravity(btVector3(0, gravity, 0));
        world_.getSolverInfo().m_numIterations = engine::Physics3D::Settings{}.solverIterations;
        world_.getSolverInfo().m_warmstartingFactor = 0.85f;
        add(std::make_unique<btBoxShape>(btVector3(2, 0.1f, 1)), btVector3(0, -0.1f, 0), 0.0f);
        add(std::make_unique<btBoxShape>(btVector3(0.1f, 5, 1)), btVector3(-1.1f, 5, 0), 0.0f);
        add(std::make_unique<btBoxShape>(btVector3(0.1f, 5, 1)), btVector3(1.1f, 5, 0), 0.0f);
    }
    ~BallWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }
    BallWorld(const BallWorld&) = delete;
    BallWorld& operator=(const BallWorld&) = delete;

    btRigidBody& ball(const btVector3& at, btScalar radius = 0.12f) {
        btRigidBody& body = *add(std::make_unique<btSphereShape>(radius), at, 0.05f);
        body.setLinearFactor(btVector3(1, 1, 0));
        body.setAngularFactor(btVector3(0, 0, 1));
        body.setFriction(0.05f);
        return body;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world_.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    // The deepest that two balls press into each other.
    btScalar deepestOverlap() const {
        btScalar deepest = 0;
        for (size_t i = 0; i < bodies_.size(); ++i)
            for (size_t j = i + 1; j < bodies_.size(); ++j) {
                const auto* a = dynamic_cast<const btSphereShape*>(bodies_[i]->getCollisionShape());
                const auto* b = dynamic_cast<const btSphereShape*>(bodies_[j]->getCollisionShape());
                if (!a || !b) continue;
                const btScalar apart = (bodies_[i]->getWorldTransform().getOrigin() -
                                        bodies_[j]->getWorldTransform().getOrigin()).length();
                deepest = std::max(deepest, a->getRadius() + b->getRadius() - apart);
            }
        return deepest;
    }
    int ballPairsTouching() const { return countBallPairs([](int points) { return points > 0; }); }
    int mostPointsOfABallPair() const {
        int most = 0;
        countBallPairs([&](int points) { return most = std::max(most, points), false; });
        return most;
    }
    const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }

private:
    template <class Test>
    int countBallPairs(Test test) const {
        int count = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher_.getManifoldByIndexInternal(i);
            count += betweenBalls(m) && test(m.getNumContacts());
        }
        return count;
    }

    btRigidBody* add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, btScalar mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(body.get());
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    engine::BulletBallContact::CreateFunc ballBall_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

class BulletBallContactTest : public testing::Test {
protected:
    void SetUp() override {
        savedStarted_ = gContactStartedCallback;
        savedEnded_ = gContactEndedCallback;
        started = ended = 0;
        gContactStartedCallback = [](btPersistentManifold* const& m) { started += betweenBalls(*m); };
        gContactEndedCallback = [](btPersistentManifold* const& m) { ended += betweenBalls(*m); };
    }
    void TearDown() override {
        gContactStartedCallback = savedStarted_;
        gContactEndedCallback = savedEnded_;
    }

    // A small pile dropped into a vessel, a little apart and staggered so that it tumbles.
    static void fill(BallWorld& world, int rows = 6) {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 7; ++column)
                world.ball(btVector3(-0.8f + 0.26f * static_cast<float>(column) + (row % 2 ? 0.07f : 0.0f),
                                     0.2f + 0.3f * static_cast<float>(row), 0));
    }

private:
    ContactStartedCallback savedStarted_ = nullptr;
    ContactEndedCallback savedEnded_ = nullptr;
};

// Starting from the last step's impulses, the solver holds a deep pile's weight: with Bullet's
// own test (every point afresh each step) the same iterations let the bottom drops sink into
// each other, and in a deeper vessel through its floor.
TEST_F(BulletBallContactTest, ADeepPileHoldsItsWeightBetterThanWithBulletsOwnTest) {
    BallWorld own(false), kept(true);
    fill(own, 24);
    fill(kept, 24);
    own.steps(240);
    kept.steps(240);
    EXPECT_LT(kept.deepestOverlap(), own.deepestOverlap() * 0.5f);
}

// A point lives through a tremble (balls apart by less than the breaking distance) and goes,
// told once, when they part for good.
TEST_F(BulletBallContactTest, APointOutlivesATrembleButNotAParting) {
    BallWorld world(true, 0.0f);
    btRigidBody& left = world.ball(btVector3(0, 1, 0));
    btRigidBody& right = world.ball(btVector3(0.239f, 1, 0));
    world.steps(1);
    ASSERT_EQ(world.ballPairsTouching(), 1);
    started = ended = 0;
    const auto placeApart = [&](btScalar gap) {
        for (btRigidBody* b : {&left, &right}) {
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        right.getWorldTransform().setOrigin(btVector3(0.24f + gap, 1, 0));
        world.steps(1);
    };
    placeApart(0.001f);  // within 2 % of a radius of 0.12
    EXPECT_EQ(world.ballPairsTouching(), 1);
    EXPECT_EQ(ended, 0);
    placeApart(0.01f);
    EXPECT_EQ(world.ballPairsTouching(), 0);
    EXPECT_EQ(ended, 1);
    placeApart(0.0f);
    EXPECT_EQ(world.ballPairsTouching(), 1);
    EXPECT_EQ(started, 1);
}

// Bullet's own test empties a touching pair's manifold every step, which tells the pair as ended
// and started again; this one empties it only when the balls part.
TEST_F(BulletBallContactTest, ARestingPileIsNotToldAsEndedAndStartedEveryStep) {
    BallWorld own(false), kept(true);
    fill(own);
    fill(kept);
    own.steps(120);
    kept.steps(120);
    const int steps = 30;
    const auto news = [&](BallWorld& world) {
        started = ended = 0;
        world.steps(steps);
        return std::pair(started, ended);
    };
    const auto [ownStarted, ownEnded] = news(own);
    const auto [keptStarted, keptEnded] = news(kept);
    EXPECT_GE(ownEnded, steps * kept.ballPairsTouching() / 2);
    EXPECT_LT(keptEnded, ownEnded / 10);
    EXPECT_LT(keptStarted, ownStarted / 10);
}

// Where two balls press together they share one point, however long and however they roll.
TEST_F(BulletBallContactTest, ATouchingPairOfBallsHasOnePoint) {
    BallWorld world(true);
    fill(world);
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        world.steps(60);
        EXPECT_GT(world.ballPairsTouching(), 40);
        EXPECT_EQ(world.mostPointsOfABallPair(), 1);
    }
}

}  // namespace
