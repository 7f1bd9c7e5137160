// The packed contact rows against Bullet's own row solver, row by row: a contact off a body's
// centre and a friction row give exactly what Bullet's rows give; a drop's contact through its
// centre pushes exactly as Bullet's does and turns nothing.

#include <cstring>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "engine/physics/BulletPackedRows.h"

namespace {

// Bullet's row solvers are protected members of its solver.
struct BulletRows : btSequentialImpulseConstraintSolver {
    using btSequentialImpulseConstraintSolver::resolveSingleConstraintRowGeneric;
    using btSequentialImpulseConstraintSolver::resolveSingleConstraintRowLowerLimit;
};

// Bullet's rows push only bodies that stand for a rigid body.
btRigidBody& someBody() {
    static btSphereShape shape(0.12f);
    static btRigidBody body(0.05f, nullptr, &shape);
    return body;
}

void addBody(btAlignedObjectArray<btSolverBody>& bodies, const btVector3& deltaLinear, btScalar invMass,
             const btVector3& linearFactor) {
    btSolverBody& b = bodies.expandNonInitializing();
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    b.m_worldTransform.setIdentity();
    b.m_originalBody = &someBody();
    b.m_linearFactor = linearFactor;
    b.m_angularFactor.setValue(1, 1, 1);
    b.m_deltaLinearVelocity = deltaLinear;
    b.m_deltaAngularVelocity.setValue(0, 0, 0.5f);
    b.m_invMass = linearFactor * invMass;
}

// A row from body 0 to body 1 along `normal`, body 0 touched `lever` away from its centre.
btSolverConstraint row(const btVector3& normal, const btVector3& lever, btScalar rhs, btScalar applied) {
    btSolverConstraint c;
    c.m_contactNormal1 = normal;
    c.m_contactNormal2 = -normal;
    c.m_relpos1CrossNormal = lever.cross(normal);
    c.m_relpos2CrossNormal.setValue(0, 0, 0);
    c.m_angularComponentA = c.m_relpos1CrossNormal * 40.0f;
    c.m_angularComponentB.setValue(0, 0, 0);
    c.m_jacDiagABInv = 0.02f;
    c.m_rhs = rhs;
    c.m_cfm = 0.001f;
    c.m_appliedImpulse = applied;
    c.m_appliedPushImpulse = 0;
    c.m_rhsPenetration = 0;
    c.m_originalContactPoint = nullptr;
    c.m_overrideNumSolverIterations = -1;
    c.m_lowerLimit = 0;
    c.m_upperLimit = 1e10f;
    c.m_friction = 0;
    c.m_solverBodyIdA = 0;
    c.m_solverBodyIdB = 1;
    c.m_frictionIndex = 0;
    return c;
}

struct Case {
    const char* what;
    btVector3 lever;
    btScalar friction;  // of the friction row beside the contact
    btScalar slide;     // what the friction row would take to stop the slide
    bool turns;         // the contact row turns body 0
};

// The case's own words name it in the test list.
void PrintTo(const Case& f, std::ostream* os) {
    for (const char* c = f.what; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class BulletPackedRowsTest : public testing::TestWithParam<Case> {};

TEST_P(BulletPackedRowsTest, SolvesAsBulletsRowsDo) {
    const Case c = GetParam();
    btAlignedObjectArray<btSolverBody> bodies, bullets;
    for (auto* set : {&bodies, &bullets}) {
        addBody(*set, btVector3(0.3f, -1.2f, 0), 20.0f, btVector3(1, 1, 0));
        addBody(*set, btVector3(-0.1f, 0.4f, 0), 0.0f, btVector3(1, 1, 1));  // a wall
    }
    btConstraintArray contacts, frictions;
    contacts.push_back(row(btVector3(0, 1, 0), c.lever, 0.03f, 0.01f));
    frictions.push_back(row(btVector3(1, 0, 0), btVector3(0, -0.12f, 0), c.slide, 0.0f));
    frictions[0].m_friction = c.friction;
    btConstraintArray bulletContacts = contacts, bulletFrictions = frictions;

    engine::BulletPackedRows packed;
    packed.gather(bodies, contacts, frictions, 0.01f);
    EXPECT_EQ(packed.turningRows(), (c.turns ? 1u : 0u) + (c.friction >= 0.01f ? 1u : 0u)) << c.what;
    BulletRows solver;
    for (int iteration = 0; iteration < 4; ++iteration) {
        packed.iterate();
        solver.resolveSingleConstraintRowLowerLimit(bullets[0], bullets[1], bulletContacts[0]);
        const btScalar push = bulletContacts[0].m_appliedImpulse;
        if (push > 0 && c.friction >= 0.01f) {
            bulletFrictions[0].m_lowerLimit = -c.friction * push;
            bulletFrictions[0].m_upperLimit = c.friction * push;
            solver.resolveSingleConstraintRowGeneric(bullets[0], bullets[1], bulletFrictions[0]);
        }
    }
    packed.scatter(bodies, contacts, frictions);

    EXPECT_EQ(contacts[0].m_appliedImpulse, bulletContacts[0].m_appliedImpulse) << c.what;
    EXPECT_EQ(frictions[0].m_appliedImpulse, bulletFrictions[0].m_appliedImpulse) << c.what;
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(bodies[i].m_deltaLinearVelocity[k], bullets[i].m_deltaLinearVelocity[k]) << c.what << " " << i;
            if (c.turns || c.friction >= 0.01f || i == 1) {
                EXPECT_EQ(bodies[i].m_deltaAngularVelocity[k], bullets[i].m_deltaAngularVelocity[k]) << c.what;
            }
        }
    }
    // The friction row is clamped to its share of the push.
    EXPECT_LE(std::abs(frictions[0].m_appliedImpulse), c.friction * contacts[0].m_appliedImpulse + 1e-7f) << c.what;
    if (!c.turns && c.friction < 0.01f) {
        EXPECT_EQ(bodies[0].m_deltaAngularVelocity.z(), 0.5f) << c.what << ": nothing turned the drop";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BulletPackedRowsTest,
    testing::Values(Case{"a box touched off its centre", btVector3(0.1f, -0.05f, 0), 0.0f, -0.02f, true},
                    Case{"a box touched off its centre, with grip", btVector3(0.1f, -0.05f, 0), 0.5f, -0.02f, true},
                    Case{"a drop touched through its centre", btVector3(0, -0.12f, 0), 0.0f, -0.02f, false},
                    Case{"a drop whose lever is off by rounding", btVector3(1e-8f, -0.12f, 0), 0.0f, -0.02f, false},
                    Case{"a drop on a pin, sliding left", btVector3(0, -0.12f, 0), 0.5f, -0.2f, false},
                    Case{"a drop on a pin, sliding right", btVector3(0, -0.12f, 0), 0.5f, 0.2f, false}),
    [](const testing::TestParamInfo<Case>& param) { return std::to_string(param.index); });

}  // namespace
