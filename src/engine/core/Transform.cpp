/*
 * Works out world poses from local ones by climbing the parent chain, and keeps the results in
 * mutable caches that even const getters fill. The setters store local values only, then drop the
 * caches here and below before telling the watches, so a watch that asks for the world pose gets
 * the new one. Counts of parent-following watches, held at each level, let the telling skip
 * branches where nobody listens.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    if (!worldKnown_) {
        world_ = parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
        worldKnown_ = true;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const {
    if (!inverseKnown_ || !worldKnown_) {
        worldInverse_ = glm::inverse(localToWorld());
        inverseKnown_ = true;
    }
    return worldInverse_;
}

// The flags are cleared before going down, while each child makes its own check in forgetWorld and
// ends the walk there if it keeps nothing.
void Transform::forgetWorldBelow() {
    worldKnown_ = false;
    inverseKnown_ = false;
    rotationKnown_ = false;
    if (childCount_ == 0) return;
    for (const auto& child : owner_.children()) child->transform().forgetWorld();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

// The world point goes through the parent's inverse matrix, so the parent's scale must not be zero
// on any axis.
void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    changed();
}

glm::quat Transform::rotation() const {
    if (!rotationKnown_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationKnown_ = true;
    }
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    changed();
}

// Multiplies scales component by component and ignores rotations: a parent at (2, 1, 1) over a
// child at (1, 3, 1) gives (2, 3, 1), even if the child is turned by 90 degrees.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::addWatch(ObjectWatch& watch) {
    watch.next_ = watches_;
    watches_ = &watch;
    if (!watch.followsParents()) return;
    ++followersHere_;
    addFollowers(parent(), 1);
}

void Transform::removeWatch(ObjectWatch& watch) {
    // Walking the links rather than the watches lets the first one be unhooked like any other. A
    // watch that is not in the list changes nothing.
    for (ObjectWatch** link = &watches_; *link; link = &(*link)->next_) {
        if (*link != &watch) continue;
        *link = watch.next_;
        watch.next_ = nullptr;
        if (watch.followsParents()) {
            --followersHere_;
            addFollowers(parent(), -1);
        }
        return;
    }
}

void Transform::addFollowers(Transform* from, int count) {
    for (Transform* t = from; t; t = t->parent())
        t->followersBelow_ = static_cast<unsigned>(static_cast<int>(t->followersBelow_) + count);
}

// The whole subtree's followers move between the two chains: with one here and two below, each old
// ancestor loses three and each new one gains three. No watch is told here.
void Transform::parentChanged(Transform* oldParent, Transform* newParent) {
    parent_ = newParent;
    forgetWorld();
    if (oldParent) --oldParent->childCount_;
    if (newParent) ++newParent->childCount_;
    const int followers = static_cast<int>(followersInTree());
    if (followers == 0) return;
    addFollowers(oldParent, -followers);
    addFollowers(newParent, followers);
}

void Transform::tellWatches(ObjectWatch::Change change) {
    for (ObjectWatch* w = watches_; w;) {
        ObjectWatch* next = w->next_;  // a watch may go while it is told
        w->objectChanged(change);
        w = next;
    }
}

// Only this object's own list skips the quiet watch; followers below are still told, since their
// world pose has changed too.
void Transform::tellMoved(const ObjectWatch* quiet) {
    for (ObjectWatch* w = watches_; w;) {
        ObjectWatch* next = w->next_;
        if (w != quiet) w->objectChanged(ObjectWatch::Change::moved);
        w = next;
    }
    if (followersBelow_ == 0) return;
    for (const auto& child : owner_.children())
        if (child->transform().followersInTree() > 0) child->transform().tellParentMoved();
}

void Transform::tellParentMoved() {
    if (followersHere_ > 0)
        for (ObjectWatch* w = watches_; w;) {
            ObjectWatch* next = w->next_;
            if (w->followsParents()) w->objectChanged(ObjectWatch::Change::parentMoved);
            w = next;
        }
    if (followersBelow_ == 0) return;
    for (const auto& child : owner_.children())
        if (child->transform().followersInTree() > 0) child->transform().tellParentMoved();
}

glm::quat Transform::quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// The angles may differ from those set yet mean the same rotation, because asin keeps x within
// -90..90: (120, 0, 0) comes back as (60, 180, 180).
glm::vec3 Transform::eulerFromQuat(const glm::quat& q) {
    // Inverse of quatFromEuler: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; the element in row 1, column 2 is -sin(x).
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y = 0.0f, z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 (within about 0.8 degrees), y and z turn about the same axis and
        // cannot be told apart, so z stays 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Negative angles move up by a full turn, so -90 reads as 270.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

}  // namespace engine
