// The engine's ball-ball contact against Bullet's own, on plain Bullet worlds.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletBallContact.h"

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
    explicit BallWorld(bool engineContact) {
        if (engineContact)
            dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &ballBall_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_numIterations = 30;
        add(std::make_unique<btBoxShape>(btVector3(2, 0.1f, 1)), btVector3(0, -0.1f, 0), 0.0f);
        add(std::make_unique<btBoxShape>(btVector3(0.1f, 2, 1)), btVector3(-1.1f, 2, 0), 0.0f);
        add(std::make_unique<btBoxShape>(btVector3(0.1f, 2, 1)), btVector3(1.1f, 2, 0), 0.0f);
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
    static void fill(BallWorld& world) {
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 7; ++column)
                world.ball(btVector3(-0.8f + 0.26f * static_cast<float>(column) + (row % 2 ? 0.07f : 0.0f),
                                     0.2f + 0.3f * static_cast<float>(row), 0));
    }

private:
    ContactStartedCallback savedStarted_ = nullptr;
    ContactEndedCallback savedEnded_ = nullptr;
};

// The solver gets the same points as from Bullet's own test, so the pile moves the same, to the bit.
TEST_F(BulletBallContactTest, APileMovesExactlyAsWithBulletsOwnBallTest) {
    BallWorld own(false), kept(true);
    fill(own);
    fill(kept);
    own.steps(180);
    kept.steps(180);
    ASSERT_EQ(own.bodies().size(), kept.bodies().size());
    for (size_t i = 0; i < own.bodies().size(); ++i) {
        SCOPED_TRACE(i);
        const btVector3& a = own.bodies()[i]->getWorldTransform().getOrigin();
        const btVector3& b = kept.bodies()[i]->getWorldTransform().getOrigin();
        EXPECT_EQ(a.x(), b.x());
        EXPECT_EQ(a.y(), b.y());
        EXPECT_EQ(a.z(), b.z());
    }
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
