#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectWatch.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World values are derived
// from the parent chain when asked for.
//
// Euler angles are in degrees and applied in the order z, then x, then y, so a rotation about
// z alone is the turn in the play plane.
//
// Every change is told to the watches of this object (and, for those that follow parents, of the
// objects below), so whatever mirrors a transform hears of it without polling.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    // Kept here as the object tree changes, so that walking up the transforms (the physics
    // writing back every awake body's pose) reads nothing but transforms.
    Transform* parent() const { return parent_; }
    bool hasChildren() const { return childCount_ > 0; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        changed();
    }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = quatFromEuler(degrees);
        changed();
    }
    // Sets the local pose as setLocalPosition and setLocalRotation do, telling every watch but
    // `quiet`: the watch that is itself the source of the pose (the physics writing back a body
    // it moved) need not hear of it.
    // Here, so that the write-back of thousands of bodies a step makes no call per body.
    void setLocalPoseQuietly(const glm::vec3& p, const glm::quat& q, const ObjectWatch& quiet) {
        localPosition_ = p;
        // The physics hands back unit rotations, mostly ones that have not turned at all (a
        // drop's): when the length is exactly one, normalising would give back the very same
        // bits, so the square root and the division are spared.
        localRotation_ = glm::dot(q, q) == 1.0f ? q : glm::normalize(q);
        forgetWorld();
        if (watches_ != &quiet || quiet.next_ || followersBelow_) tellMoved(&quiet);
    }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    // Kept like the world matrix.
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    // Kept once worked out, until this transform or one above it changes: a batch of drops made
    // in one container, and the bodies built for them, ask for the container's again and again.
    // What is kept is what working it out again would give, bit for bit.
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

    static glm::quat quatFromEuler(const glm::vec3& degrees);
    static glm::vec3 eulerFromQuat(const glm::quat& q);

    // A watch stays registered until removed; it must be removed before it or the object goes.
    void addWatch(ObjectWatch& watch);
    void removeWatch(ObjectWatch& watch);
    void tellWatches(ObjectWatch::Change change);
    // Watches here and below that follow parents: what a new parent above gains or an old one loses.
    unsigned followersInTree() const { return followersHere_ + followersBelow_; }
    // Called by the object tree as this transform's object changes parent.
    void parentChanged(Transform* oldParent, Transform* newParent);
    // Tells the watches here and below that follow parents that their world pose changed.
    void tellParentMoved();

private:
    void changed() {
        forgetWorld();
        if (watches_ || followersBelow_) tellMoved(nullptr);
    }
    // Drops the kept world matrices and rotations here and below. Below a transform that keeps
    // neither, none keeps any (each is worked out from its parent's), so the walk stops there.
    void forgetWorld() {
        if (worldKnown_ || rotationKnown_) forgetWorldBelow();
    }
    void forgetWorldBelow();
    void tellMoved(const ObjectWatch* quiet);
    static void addFollowers(Transform* from, int count);

    // What the write-back after each physics step reads and writes comes first, together.
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    ObjectWatch* watches_ = nullptr;
    unsigned followersBelow_ = 0;  // watches below that follow parents, summed over every object
    unsigned childCount_ = 0;
    mutable bool worldKnown_ = false;
    mutable bool inverseKnown_ = false;
    mutable bool rotationKnown_ = false;
    glm::vec3 localScale_{1.0f};
    unsigned followersHere_ = 0;  // watches of this transform that follow parents
    GameObject& owner_;
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 worldInverse_{1.0f};
};

}  // namespace engine
