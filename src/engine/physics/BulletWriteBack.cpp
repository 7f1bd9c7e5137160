// After each step: the poses Bullet gave the awake bodies written back to their transforms, and
// the stillness that lets a pile fall asleep measured.

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine {
namespace {

// Bit for bit, so that a rotation worked out again would be the very same one.
bool sameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(&a[row], &b[row], 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

bool sameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

// How many bodies ahead of the one written back its record, then its transform, are asked for.
constexpr size_t kAheadRecord = 8;
constexpr size_t kAheadTransform = 4;

}  // namespace

void Physics3D::World::syncAfterStep() {
    const float killHeight = settings.killHeight;
    // Drops share a parent (their container): its inverse is worked out once, not per drop.
    const Transform* parent = nullptr;
    glm::mat4 parentInverse(1.0f);
    glm::quat parentRotationInverse(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat noTurn(1.0f, 0.0f, 0.0f, 0.0f);
    // The settle check's first look, taken here while each body is at hand anyway.
    wokenIslands.clear();
    const size_t count = moved.size();
    for (size_t i = 0; i < count; ++i) {
        // The bodies come in Bullet's order, their records and objects spread over the heap:
        // the transforms a few bodies on are asked for early, as are the records further on
        // that point to them.
        if (i + kAheadRecord < count) __builtin_prefetch(moved[i + kAheadRecord]);
        if (i + kAheadTransform < count) __builtin_prefetch(moved[i + kAheadTransform]->transform);
        Rigidbody::Native* n = moved[i];
        btRigidBody& body = *n->body;
        const btTransform& pose = body.getWorldTransform();
        for (Collider* trigger : n->triggers) {
            Collider::Native& tn = *trigger->native();
            tn.object->setWorldTransform(pose * tn.local);
        }
        const glm::vec3 position = bullet::toGlm(pose.getOrigin());
        Transform& t = *n->transform;
        const Transform* p = t.parent();
        if (p && p != parent) {
            parent = p;
            parentInverse = p->worldToLocal();
            parentRotationInverse = glm::inverse(p->rotation());
        }
        const glm::quat& turnUnder = p ? parentRotationInverse : noTurn;
        // Most bodies keep their orientation over a step (a drop is never turned): the same
        // orientation under the same parent gives the same local rotation, so it is worked out
        // only when one of them changed.
        if (!n->turnKnown || !sameBasis(pose.getBasis(), n->turnBasis) ||
            !sameBits(turnUnder, n->turnParentInverse)) {
            n->turnBasis = pose.getBasis();
            n->turnParentInverse = turnUnder;
            const glm::quat rotation = bullet::toGlm(pose.getRotation());
            n->turnLocal = p ? turnUnder * rotation : rotation;
            n->turnKnown = true;
        }
        t.setLocalPoseQuietly(p ? glm::vec3(parentInverse * glm::vec4(position, 1.0f)) : position,
                              n->turnLocal, *n);
        // A body with children may be the parent of the next one: it has just moved.
        if (t.hasChildren()) parent = nullptr;
        n->writtenPosition = t.localPosition();
        n->writtenRotation = t.localRotation();
        if (n->woken && body.getIslandTag() >= 0) wokenIslands.push_back(body.getIslandTag());
        n->woken = false;
        if (position.y < killHeight) Engine::current().destroy(n->owner->gameObject());
    }
}

void Physics3D::World::markSettledBodies(float seconds) {
    // A body woken in this step by something it touched going or moving disturbs all it
    // touches: the stillness of its whole island is measured afresh. Otherwise the woken drop
    // falls, its still neighbours stay marked as settled and their island, once it parts from
    // the drop, sleeps where it hangs.
    // The islands of the bodies woken were gathered by the write-back just before.
    if (!wokenIslands.empty()) {
        std::sort(wokenIslands.begin(), wokenIslands.end());
        for (Rigidbody::Native* n : moved) {
            const int island = n->body->getIslandTag();
            if (island >= 0 && std::binary_search(wokenIslands.begin(), wokenIslands.end(), island))
                n->stillSeconds = -1.0f;
        }
    }
    for (Rigidbody::Native* n : moved) {
        btRigidBody* body = n->body.get();
        // Awake after this step, so this is its velocity before the next unless code sets another.
        n->noteVelocityBefore(stepCount + 1, body->getLinearVelocity());
        // Awake again after a sleep: measure stillness afresh.
        if (n->settledInStep + 1 != stepCount) n->stillSeconds = -1.0f;
        n->settledInStep = stepCount;
        const btTransform& pose = body->getWorldTransform();
        btScalar strayed = (pose.getOrigin() - n->settleAnchor.getOrigin()).length();
        if (n->turnLever > 0.0f)
            strayed +=
                pose.getRotation().angleShortestPath(n->settleAnchor.getRotation()) * n->turnLever;
        if (n->stillSeconds < 0.0f || strayed > settings.settleTolerance * n->boundingRadius) {
            n->settleAnchor = pose;
            n->stillSeconds = 0.0f;
            continue;
        }
        n->stillSeconds += seconds;
        // Bullet puts an island to sleep at its next step when no body in it is fully awake;
        // it sets the state back itself if the body should not sleep by its own rule.
        if (n->stillSeconds >= settings.settleSeconds && body->getActivationState() == ACTIVE_TAG)
            body->setActivationState(WANTS_DEACTIVATION);
    }
}

}  // namespace engine
