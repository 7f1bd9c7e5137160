// The engine's contact solver against Bullet's own, on plain Bullet worlds: a ball sliding
// along a floor, with as much grip as a pin and as little as a wall.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "engine/physics/BulletContactSolver.h"

namespace {

class SlideWorld {
public:
    // A ball of the given friction already sliding at 2 units a second along a floor of its own.
    SlideWorld(btConstraintSolver& solver, btScalar ballFriction, btScalar floorFriction)
        : world_(&dispatcher_, &broadphase_, &solver, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_solverMode |= SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
        add(std::make_unique<btBoxShape>(btVector3(50, 0.1f, 1)), btVector3(0, -0.1f, 0), 0.0f)
            .setFriction(floorFriction);
        ball_ = &add(std::make_unique<btSphereShape>(0.12f), btVector3(0, 0.12f, 0), 0.05f);
        ball_->setFriction(ballFriction);
        ball_->setLinearFactor(btVector3(1, 1, 0));
        ball_->setAngularFactor(btVector3(0, 0, 1));
        ball_->setActivationState(DISABLE_DEACTIVATION);
        ball_->setLinearVelocity(btVector3(2, 0, 0));
    }
    ~SlideWorld() {
        if (joint_) world_.removeConstraint(joint_.get());
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }
    SlideWorld(const SlideWorld&) = delete;
    SlideWorld& operator=(const SlideWorld&) = delete;

    // Ties the ball to a point by a stiff rod fixed to its side.
    void hang(const btVector3& from) {
        joint_ = std::make_unique<btPoint2PointConstraint>(*ball_, from - ball_->getWorldTransform().getOrigin());
        world_.addConstraint(joint_.get());
    }

    btVector3 ballAfter(int steps) {
        speedAfter(steps);
        return ball_->getWorldTransform().getOrigin();
    }

    btScalar speedAfter(int steps) {
        for (int i = 0; i < steps; ++i) world_.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        return ball_->getLinearVelocity().x();
    }

private:
    btRigidBody& add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, btScalar mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        shapes_.push_back(std::move(shape));
        world_.addRigidBody(bodies_.back().get());
        return *bodies_.back();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    btRigidBody* ball_ = nullptr;
    std::unique_ptr<btPoint2PointConstraint> joint_;
};

struct Grip {
    const char* what;
    btScalar ball, floor;
    bool kept;  // the friction row is solved
};

// The case's own words name it in the test list.
void PrintTo(const Grip& f, std::ostream* os) {
    for (const char* c = f.what; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class BulletContactSolverTest : public testing::TestWithParam<Grip> {};

// With grip the ball is slowed (and set rolling) exactly as Bullet's own solver does it; on a
// slippery floor it slides on exactly as Bullet's own lets it slide on a frictionless one.
TEST_P(BulletContactSolverTest, SolvesTheFrictionRowOnlyWhereItHolds) {
    const Grip grip = GetParam();
    btSequentialImpulseConstraintSolver bullets, frictionless;
    engine::BulletContactSolver ours;
    SlideWorld withBullets(bullets, grip.ball, grip.floor), withOurs(ours, grip.ball, grip.floor),
        withoutFriction(frictionless, grip.ball, 0.0f);
    const btScalar own = withBullets.speedAfter(60);
    const btScalar engine = withOurs.speedAfter(60);
    const btScalar slide = withoutFriction.speedAfter(60);
    if (grip.kept) {
        EXPECT_LT(engine, slide - 0.1f) << grip.what;
        EXPECT_FLOAT_EQ(engine, own) << grip.what;
    } else {
        EXPECT_FLOAT_EQ(engine, slide) << grip.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Grips, BulletContactSolverTest,
                         testing::Values(Grip{"a drop on a pin", 0.05f, 0.5f, true},
                                         Grip{"a rubber ball on the ground", 0.5f, 0.3f, true},
                                         Grip{"a drop on a wall", 0.05f, 0.05f, false},
                                         Grip{"a drop on a frictionless floor", 0.05f, 0.0f, false}),
                         [](const testing::TestParamInfo<Grip>& param) { return std::to_string(param.index); });

// A ball on a rod swings on its circle and comes back: the joint is solved with the contact
// with the floor, not left out with the rows that only push.
TEST(BulletContactSolverJointTest, ABallOnARodSwingsOnItsCircle) {
    engine::BulletContactSolver ours;
    SlideWorld world(ours, 0.05f, 0.05f);
    const btVector3 pivot(0, 1.12f, 0);
    world.hang(pivot);
    btScalar furthest = 0;
    for (int i = 0; i < 12; ++i) {
        const btVector3 at = world.ballAfter(10);
        EXPECT_NEAR(at.distance(pivot), 1.0f, 0.06f) << "after " << (i + 1) * 10 << " steps";
        furthest = std::max(furthest, std::abs(at.x()));
    }
    EXPECT_GT(furthest, 0.3f) << "the ball swung";
}

}  // namespace
