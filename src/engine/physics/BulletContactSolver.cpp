#include "engine/physics/BulletContactSolver.h"

#include <algorithm>

namespace engine {

btScalar BulletContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                   btPersistentManifold** manifolds, int numManifolds,
                                                   btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const int ownModes = SOLVER_RANDMIZE_ORDER | SOLVER_USE_2_FRICTION_DIRECTIONS;
    if ((info.m_solverMode & ownModes) || !(info.m_solverMode & SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);

    // Summed squares of every row's change, as Bullet's own iteration gives it: the solver stops
    // early once it falls under the world's threshold.
    btScalar residual = 0.0f;
    auto add = [&residual](btScalar r) { residual += r * r; };

    for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) {
        btSolverConstraint& joint = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        if (iteration < joint.m_overrideNumSolverIterations) add(solveRow(joint));
    }
    if (iteration >= info.m_numIterations) return residual;

    for (int j = 0; j < numConstraints; ++j) {
        btTypedConstraint& c = *constraints[j];
        if (!c.isEnabled()) continue;
        const int a = getOrInitSolverBody(c.getRigidBodyA(), info.m_timeStep);
        const int b = getOrInitSolverBody(c.getRigidBodyB(), info.m_timeStep);
        c.solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
    }

    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int c = 0; c < contacts; ++c) {
        const btSolverConstraint& contact = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[c]];
        add(resolveSingleConstraintRowLowerLimit(m_tmpSolverBodyPool[contact.m_solverBodyIdA],
                                                 m_tmpSolverBodyPool[contact.m_solverBodyIdB], contact));
        const btScalar push = contact.m_appliedImpulse;
        btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[c]];
        if (push <= 0.0f || friction.m_friction < kNegligibleFriction) continue;
        friction.m_lowerLimit = -friction.m_friction * push;
        friction.m_upperLimit = friction.m_friction * push;
        add(solveRow(friction));
    }

    for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j) {
        btSolverConstraint& rolling = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar push = m_tmpSolverContactConstraintPool[rolling.m_frictionIndex].m_appliedImpulse;
        if (push <= 0.0f) continue;
        const btScalar limit = std::min(rolling.m_friction * push, rolling.m_friction);
        rolling.m_lowerLimit = -limit;
        rolling.m_upperLimit = limit;
        add(solveRow(rolling));
    }
    return residual;
}

}  // namespace engine
