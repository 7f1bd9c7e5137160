/*
 * Solves a group's contact and friction rows by repeated passes over compact copies of Bullet's
 * records. gather fills the copies, iterate changes the impulses and velocity changes in them
 * alone, and scatter writes the results back. So gather comes first and scatter last, and Bullet's
 * arrays must keep their size and order in between, because rows and bodies are matched by index.
 * The rows share bodies_ and spins_, so each row sees what the rows before it in the pass did to
 * its bodies.
 */
#include "engine/physics/BulletPackedRows.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet's three-way dot product sums x + (y + z); so does this one, so the rows agree.
inline float dot(const float* a, const float* b) { return a[0] * b[0] + (a[1] * b[1] + a[2] * b[2]); }

inline void copy(float* to, const btVector3& from) {
    to[0] = from.x();
    to[1] = from.y();
    to[2] = from.z();
}

// A lever this much shorter than a drop's radius turns it by nothing that shows: a drop's
// contact normal passes through its centre, and rounding leaves about a millionth of the lever.
constexpr float kNoTurn = 1e-6f;

bool turnsNothing(const btVector3& v) {
    return std::abs(v.x()) <= kNoTurn && std::abs(v.y()) <= kNoTurn && std::abs(v.z()) <= kNoTurn;
}

}  // namespace

// A row goes without a Turning entry only when both levers are negligible and the two normals are
// exact opposites. solve relies on this: where turning is -1 it uses minus A's normal for body B
// and leaves the spins alone.
BulletPackedRows::Row BulletPackedRows::pack(const btSolverConstraint& row) {
    Row packed;
    copy(packed.normal, row.m_contactNormal1);
    packed.jacDiagABInv = row.m_jacDiagABInv;
    packed.rhs = row.m_rhs;
    packed.cfm = row.m_cfm;
    packed.appliedImpulse = row.m_appliedImpulse;
    packed.friction = row.m_friction;
    packed.bodyA = row.m_solverBodyIdA;
    packed.bodyB = row.m_solverBodyIdB;
    packed.frictionRow = -1;
    packed.turning = -1;
    const bool opposite = row.m_contactNormal2 == -row.m_contactNormal1;
    if (!opposite || !turnsNothing(row.m_relpos1CrossNormal) || !turnsNothing(row.m_relpos2CrossNormal)) {
        Turning t;
        copy(t.crossA, row.m_relpos1CrossNormal);
        copy(t.angularA, row.m_angularComponentA);
        copy(t.crossB, row.m_relpos2CrossNormal);
        copy(t.angularB, row.m_angularComponentB);
        copy(t.normalB, row.m_contactNormal2);
        // The size before the push is the index the new entry gets. Contact and friction rows
        // share this one array.
        packed.turning = static_cast<int32_t>(turning_.size());
        turning_.push_back(t);
    }
    return packed;
}

void BulletPackedRows::gather(const btAlignedObjectArray<btSolverBody>& bodies, const btConstraintArray& contacts,
                              const btConstraintArray& frictions, btScalar negligibleFriction) {
    // Entry i stands for Bullet's body i, so the body ids copied into the rows index these arrays
    // unchanged.
    bodies_.resize(static_cast<size_t>(bodies.size()));
    spins_.resize(static_cast<size_t>(bodies.size()));
    for (int i = 0; i < bodies.size(); ++i) {
        Body& b = bodies_[static_cast<size_t>(i)];
        copy(b.deltaLinear, bodies[i].m_deltaLinearVelocity);
        copy(b.invMass, bodies[i].m_invMass);
        copy(spins_[static_cast<size_t>(i)].deltaAngular, bodies[i].m_deltaAngularVelocity);
    }
    contacts_.clear();
    friction_.clear();
    turning_.clear();
    frictionSource_.clear();
    contacts_.reserve(static_cast<size_t>(contacts.size()));
    for (int c = 0; c < contacts.size(); ++c) {
        Row row = pack(contacts[c]);
        // Skipped friction rows leave no gap in friction_, so its indices part from Bullet's. If
        // only the third of four contacts has enough friction, that contact gets frictionRow 0 and
        // frictionSource_[0] is 2.
        if (c < frictions.size() && frictions[c].m_friction >= negligibleFriction) {
            row.frictionRow = static_cast<int32_t>(friction_.size());
            friction_.push_back(pack(frictions[c]));
            frictionSource_.push_back(c);
        }
        contacts_.push_back(row);
    }
}

// Bullet's row solver: the impulse that cancels the row's error, clamped to the row's limits
// (a contact only pushes; friction holds up to its share of the push). Inlined into the pass,
// where a call for each row cost a good share of the row.
[[gnu::always_inline]] inline float BulletPackedRows::solve(Row& row, float lower, float upper, bool bounded) {
    Body& a = bodies_[static_cast<size_t>(row.bodyA)];
    Body& b = bodies_[static_cast<size_t>(row.bodyB)];
    // delta is an impulse: the row's target, less a cfm share of the impulse so far, less the
    // bodies' present velocity along the row times jacDiagABInv.
    float delta = row.rhs - row.appliedImpulse * row.cfm;
    if (row.turning < 0) {
        const float velocityA = dot(row.normal, a.deltaLinear);
        const float velocityB = -dot(row.normal, b.deltaLinear);
        delta -= velocityA * row.jacDiagABInv;
        delta -= velocityB * row.jacDiagABInv;
    } else {
        const Turning& t = turning_[static_cast<size_t>(row.turning)];
        const float* spinA = spins_[static_cast<size_t>(row.bodyA)].deltaAngular;
        const float* spinB = spins_[static_cast<size_t>(row.bodyB)].deltaAngular;
        const float velocityA = dot(row.normal, a.deltaLinear) + dot(t.crossA, spinA);
        const float velocityB = dot(t.normalB, b.deltaLinear) + dot(t.crossB, spinB);
        delta -= velocityA * row.jacDiagABInv;
        delta -= velocityB * row.jacDiagABInv;
    }
    const float sum = row.appliedImpulse + delta;
    if (sum < lower) {
        // The limits hold for the accumulated impulse, not for one change, so delta is cut to the
        // part that really applies. With 2 applied, a delta of -3 and a lower limit of 0, delta
        // becomes -2 and the total 0; the bodies below must get this same -2.
        delta = lower - row.appliedImpulse;
        row.appliedImpulse = lower;
    } else if (bounded && !(sum < upper)) {
        delta = upper - row.appliedImpulse;
        row.appliedImpulse = upper;
    } else {
        row.appliedImpulse = sum;
    }
    if (row.turning < 0) {
        for (int k = 0; k < 3; ++k) {
            // A body with zero inverse mass keeps its linear change whatever the impulse.
            a.deltaLinear[k] += row.normal[k] * a.invMass[k] * delta;
            b.deltaLinear[k] += -row.normal[k] * b.invMass[k] * delta;
        }
    } else {
        const Turning& t = turning_[static_cast<size_t>(row.turning)];
        float* spinA = spins_[static_cast<size_t>(row.bodyA)].deltaAngular;
        float* spinB = spins_[static_cast<size_t>(row.bodyB)].deltaAngular;
        for (int k = 0; k < 3; ++k) {
            a.deltaLinear[k] += row.normal[k] * a.invMass[k] * delta;
            spinA[k] += t.angularA[k] * delta;
            b.deltaLinear[k] += t.normalB[k] * b.invMass[k] * delta;
            spinB[k] += t.angularB[k] * delta;
        }
    }
    // Dividing by jacDiagABInv turns the impulse back into a change of velocity, the measure that
    // iterate squares and sums.
    return delta / row.jacDiagABInv;
}

btScalar BulletPackedRows::iterate() {
    float residual = 0.0f;
    for (Row& contact : contacts_) {
        // Contacts have no upper limit: with bounded false the second zero is ignored.
        const float change = solve(contact, 0.0f, 0.0f, false);
        residual += change * change;
        const float push = contact.appliedImpulse;
        if (contact.frictionRow < 0 || push <= 0.0f) continue;
        Row& friction = friction_[static_cast<size_t>(contact.frictionRow)];
        // The limit follows the push just solved, so it moves from pass to pass: a coefficient of
        // 0.5 and a push of 10 let friction hold between -5 and 5.
        const float limit = friction.friction * push;
        const float held = solve(friction, -limit, limit, true);
        residual += held * held;
    }
    return residual;
}

void BulletPackedRows::scatter(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& contacts,
                               btConstraintArray& frictions) const {
    for (int i = 0; i < bodies.size(); ++i) {
        const Body& b = bodies_[static_cast<size_t>(i)];
        const float* spin = spins_[static_cast<size_t>(i)].deltaAngular;
        bodies[i].m_deltaLinearVelocity.setValue(b.deltaLinear[0], b.deltaLinear[1], b.deltaLinear[2]);
        bodies[i].m_deltaAngularVelocity.setValue(spin[0], spin[1], spin[2]);
    }
    // The contacts' impulses go back first, because the friction limits below are worked out from
    // them.
    for (size_t c = 0; c < contacts_.size(); ++c) contacts[static_cast<int>(c)].m_appliedImpulse = contacts_[c].appliedImpulse;
    for (size_t f = 0; f < friction_.size(); ++f) {
        // frictionSource_ leads back to Bullet's own row; friction rows that gather left out are
        // not written at all.
        btSolverConstraint& row = frictions[frictionSource_[f]];
        const float limit = friction_[f].friction * contacts[row.m_frictionIndex].m_appliedImpulse;
        row.m_appliedImpulse = friction_[f].appliedImpulse;
        row.m_lowerLimit = -limit;
        row.m_upperLimit = limit;
    }
}

}  // namespace engine
