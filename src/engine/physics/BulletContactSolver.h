#pragma once

// Bullet's sequential-impulse solver, less the friction rows of contacts too slippery to matter.
//
// The drops, the walls and the frames are nearly frictionless (0.05 each, so 0.0025 where two
// of them touch): a friction row there can hold back at most a quarter of a per cent of the
// contact's push. Yet every contact has one, and it costs an iteration as much as the contact's
// own row, so in a pile half of the solver's work went on friction that changed nothing that
// shows. Contacts whose friction is below kNegligibleFriction solve their contact row alone;
// pins and the ground keep their grip.
//
// A slippery contact is also set up without its friction row: it gets a blank one, which the
// iteration passes over and whose impulse stays nothing, as a solved one below the limit would
// never have had. The rest of the set-up, the warm start and the finish are Bullet's. Any solver
// mode the game does not use (random order, friction after contacts, two friction directions)
// goes to Bullet's own set-up and iteration unchanged.
//
// A group of contacts alone, without joints or rolling friction, is iterated on packed copies of
// its rows and bodies (BulletPackedRows.h) and copied back for Bullet's finish.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include "engine/physics/BulletPackedRows.h"

namespace engine {

class BulletContactSolver : public btSequentialImpulseConstraintSolver {
public:
    static constexpr btScalar kNegligibleFriction = 0.01f;

    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;

protected:
    void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;

private:
    static bool ownsMode(const btContactSolverInfo& info);
    static bool slippery(const btPersistentManifold& manifold);
    void convertSlipperyContact(btPersistentManifold& manifold, const btContactSolverInfo& info);

    // Whether the group being solved has only contacts, which the packed rows take.
    bool onlyContacts(int numConstraints, const btContactSolverInfo& info) const;

    BulletPackedRows packed_;
    bool packedGroup_ = false;

    btScalar solveRow(btSolverConstraint& row) {
        return resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                 m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
    }
};

}  // namespace engine
