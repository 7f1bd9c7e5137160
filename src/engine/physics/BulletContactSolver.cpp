/*
 * Runs Bullet's sequential impulse solver with cheaper paths for contacts that hardly rub and for
 * groups made of contacts alone. The base set-up calls convertContacts to fill the row pools; a
 * group that qualifies is then gathered into packed form, iterated there, and scattered back
 * before the base finish reads the pools. Other groups are iterated row by row here, or by Bullet
 * itself when the solver mode is one this class does not handle. Both paths here rely on each
 * contact row having exactly one friction row at the same place in its pool.
 */
#include "engine/physics/BulletContactSolver.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BulletPrefetch.h"

namespace engine {

// A second friction direction would give two friction rows per contact, and a random order would
// break the pairing of contact and friction rows by position, so either mode goes to Bullet.
// Interleaving is required because the loop here solves each friction row right after its contact.
bool BulletContactSolver::ownsMode(const btContactSolverInfo& info) {
    const int bulletsModes = SOLVER_RANDMIZE_ORDER | SOLVER_USE_2_FRICTION_DIRECTIONS;
    return !(info.m_solverMode & bulletsModes) && (info.m_solverMode & SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS);
}

// One rubbing or rolling point sends the whole manifold to Bullet's set-up. An empty manifold
// counts as slippery and simply yields no rows.
bool BulletContactSolver::slippery(const btPersistentManifold& manifold) {
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.m_combinedFriction >= kNegligibleFriction || point.m_combinedRollingFriction > 0.0f) return false;
    }
    return true;
}

void BulletContactSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                          const btContactSolverInfo& info) {
    const bool own = ownsMode(info);
    // An island's manifolds lie wherever their pairs were made: each is asked for a few ahead,
    // its bodies once its own bodies' addresses have come in.
    constexpr int kAhead = 8;
    // With 20 manifolds, turn 6 asks for manifold 14 and for the bodies of manifold 10, which was
    // itself asked for on turn 2. Reading the body pointers touches the manifold, hence the
    // shorter lead for bodies.
    for (int i = 0; i < numManifolds; ++i) {
        if (i + kAhead < numManifolds) bullet::prefetchManifold(manifolds[i + kAhead]);
        if (i + kAhead / 2 < numManifolds) {
            bullet::prefetchObject(manifolds[i + kAhead / 2]->getBody0());
            bullet::prefetchObject(manifolds[i + kAhead / 2]->getBody1());
        }
        if (own && slippery(*manifolds[i])) convertSlipperyContact(*manifolds[i], info);
        else convertContact(manifolds[i], info);
    }
}

void BulletContactSolver::convertSlipperyContact(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    // Bodies are held as indices because the pool may move in memory when it grows.
    const int a = getOrInitSolverBody(*objectA, info.m_timeStep);
    const int b = getOrInitSolverBody(*objectB, info.m_timeStep);
    // Two bodies that cannot move get no rows, as in Bullet's own set-up.
    if (m_tmpSolverBodyPool[a].m_invMass.fuzzyZero() && m_tmpSolverBodyPool[b].m_invMass.fuzzyZero()) return;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > manifold.getContactProcessingThreshold()) continue;
        // Taken before the pool grows, so it is the index of the row added next.
        const int index = m_tmpSolverContactConstraintPool.size();
        // The new row holds whatever was in memory, so any field read later has to be set here or
        // by setupContactConstraint.
        btSolverConstraint& contact = m_tmpSolverContactConstraintPool.expandNonInitializing();
        contact.m_solverBodyIdA = a;
        contact.m_solverBodyIdB = b;
        // The finish writes the solved impulse back to the manifold point through this pointer,
        // which is where the next step's warm start finds it.
        contact.m_originalContactPoint = &point;
        const btVector3 offsetA = point.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
        const btVector3 offsetB = point.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
        btScalar relaxation = 1.0f;
        setupContactConstraint(contact, a, b, point, info, relaxation, offsetA, offsetB);

        contact.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
        btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        friction.m_frictionIndex = index;
        friction.m_solverBodyIdA = a;
        friction.m_solverBodyIdB = b;
        // Being under kNegligibleFriction, this value makes the iteration skip the row, so its
        // limits and directions can stay unset.
        friction.m_friction = point.m_combinedFriction;
        // Must be zero although the row is never solved: the finish copies it to the point as its
        // sideways impulse.
        friction.m_appliedImpulse = 0.0f;
        friction.m_appliedPushImpulse = 0.0f;
        friction.m_originalContactPoint = nullptr;
    }
}

// Joints, old-style constraints and rolling rows each rule out the packed path, as does any
// mismatch between contact and friction counts.
bool BulletContactSolver::onlyContacts(int numConstraints, const btContactSolverInfo& info) const {
    return ownsMode(info) && numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
           m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
           m_tmpSolverContactFrictionConstraintPool.size() == m_tmpSolverContactConstraintPool.size();
}

btScalar BulletContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                           btPersistentManifold** manifolds, int numManifolds,
                                                           btTypedConstraint** constraints, int numConstraints,
                                                           const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // Decided only after the base set-up, since the pools are not filled until then.
    packedGroup_ = onlyContacts(numConstraints, info);
    if (packedGroup_)
        packed_.gather(m_tmpSolverBodyPool, m_tmpSolverContactConstraintPool, m_tmpSolverContactFrictionConstraintPool,
                       kNegligibleFriction);
    return result;
}

btScalar BulletContactSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                            const btContactSolverInfo& info) {
    // The solved values live in the packed copy until now; without this the base finish would
    // write back the impulses and velocities from before the iterations.
    if (packedGroup_)
        packed_.scatter(m_tmpSolverBodyPool, m_tmpSolverContactConstraintPool, m_tmpSolverContactFrictionConstraintPool);
    packedGroup_ = false;
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

// Within one iteration the order is joints, old-style constraints, contacts each with its
// friction, then rolling friction, so the later rows see the body velocities left by the earlier
// ones.
btScalar BulletContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                   btPersistentManifold** manifolds, int numManifolds,
                                                   btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (!ownsMode(info))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    if (packedGroup_) return packed_.iterate();

    // Summed squares of every row's change, as Bullet's own iteration gives it: the solver stops
    // early once it falls under the world's threshold.
    btScalar residual = 0.0f;
    // Squaring keeps opposite changes from cancelling: 0.3 and -0.4 add up to 0.25.
    auto add = [&residual](btScalar r) { residual += r * r; };

    for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) {
        btSolverConstraint& joint = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        // A joint may ask for more iterations than the group. With 10 for the group and 20 for a
        // joint, turns 10 to 19 solve that joint alone and leave at the check below.
        if (iteration < joint.m_overrideNumSolverIterations) add(solveRow(joint));
    }
    if (iteration >= info.m_numIterations) return residual;

    for (int j = 0; j < numConstraints; ++j) {
        btTypedConstraint& c = *constraints[j];
        if (!c.isEnabled()) continue;
        const int a = getOrInitSolverBody(c.getRigidBodyA(), info.m_timeStep);
        const int b = getOrInitSolverBody(c.getRigidBodyB(), info.m_timeStep);
        // These constraints change the solver bodies directly and add nothing to the residual.
        c.solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
    }

    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int c = 0; c < contacts; ++c) {
        const btSolverConstraint& contact = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[c]];
        add(resolveSingleConstraintRowLowerLimit(m_tmpSolverBodyPool[contact.m_solverBodyIdA],
                                                 m_tmpSolverBodyPool[contact.m_solverBodyIdB], contact));
        // Read after the contact row is solved, so friction is bounded by this turn's total push:
        // a push of 10 with friction 0.5 allows -5 to 5.
        const btScalar push = contact.m_appliedImpulse;
        btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[c]];
        if (push <= 0.0f || friction.m_friction < kNegligibleFriction) continue;
        friction.m_lowerLimit = -friction.m_friction * push;
        friction.m_upperLimit = friction.m_friction * push;
        add(solveRow(friction));
    }

    for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j) {
        btSolverConstraint& rolling = m_tmpSolverContactRollingFrictionConstraintPool[j];
        // In a rolling row m_frictionIndex is the index of its contact row.
        const btScalar push = m_tmpSolverContactConstraintPool[rolling.m_frictionIndex].m_appliedImpulse;
        if (push <= 0.0f) continue;
        // The limit stops growing once the push passes 1: with rolling friction 0.2, a push of 0.5
        // gives 0.1 and a push of 3 gives 0.2.
        const btScalar limit = std::min(rolling.m_friction * push, rolling.m_friction);
        rolling.m_lowerLimit = -limit;
        rolling.m_upperLimit = limit;
        add(solveRow(rolling));
    }
    return residual;
}

}  // namespace engine
