#pragma once

// The contact rows of one solver group and the velocity changes of its bodies, copied out of
// Bullet's records into small packed ones for the iterations and copied back before the finish.
//
// Bullet keeps a row in 160 bytes and a body in 240. A pile of 2000 drops has about 3000 rows,
// and every iteration walks them all and both bodies of each: close to a megabyte, so the pass
// waits on memory more than it computes. A drop's contact needs far less. Its normal passes
// through the ball's centre, so the push turns nothing and the row has no angular part; what
// remains is the normal, four numbers and the linear change of two bodies. Those rows take 48
// bytes and a body's linear change and inverse mass 32. Rows that do turn a body (friction, a
// contact off a box's corner) keep their angular part beside them.
//
// The arithmetic is Bullet's own, in its order, so a row solved here gives what Bullet's row
// solver would have given.

#include <cstdint>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>

namespace engine {

class BulletPackedRows {
public:
    // Copies the group's rows and the current velocity changes of its bodies. Contact row c
    // goes with friction row c; a friction row whose coefficient is under `negligibleFriction`
    // is left out.
    void gather(const btAlignedObjectArray<btSolverBody>& bodies, const btConstraintArray& contacts,
                const btConstraintArray& frictions, btScalar negligibleFriction);

    // One pass over every contact row, each followed by its friction row while the contact
    // pushes. Returns the summed squares of the rows' changes, as Bullet's iteration does.
    btScalar iterate();

    // Copies the impulses and the bodies' velocity changes back into Bullet's records.
    void scatter(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& contacts,
                 btConstraintArray& frictions) const;

    size_t turningRows() const { return turning_.size(); }

private:
    struct Row {
        float normal[3];
        float jacDiagABInv;
        float rhs, cfm, appliedImpulse;
        float friction;        // a friction row's coefficient; unused on contact rows
        int32_t bodyA, bodyB;
        int32_t turning;       // index into turning_, or -1
        int32_t frictionRow;   // a contact row's friction row in friction_, or -1
    };
    static_assert(sizeof(Row) == 48);

    // What a row needs to turn its bodies, and body B's normal where it is not the opposite of A's.
    struct Turning {
        float crossA[3], angularA[3], crossB[3], angularB[3], normalB[3];
    };

    struct alignas(32) Body {
        float deltaLinear[3];
        float invMass[3];
        float pad[2];
    };
    static_assert(sizeof(Body) == 32);

    struct Spin {
        float deltaAngular[3];
    };

    Row pack(const btSolverConstraint& row);
    float solve(Row& row, float lower, float upper, bool bounded);

    std::vector<Row> contacts_;
    std::vector<Row> friction_;
    std::vector<Turning> turning_;
    std::vector<Body> bodies_;
    std::vector<Spin> spins_;
    std::vector<int32_t> frictionSource_;  // friction_[i] came from Bullet's friction row frictionSource_[i]
};

}  // namespace engine
