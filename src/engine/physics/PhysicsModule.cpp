/*
 * Ties the physics components to scene data and gives an engine its two physics systems. Each
 * describe function pairs field names with the members that hold them, and two templates supply
 * the fields that colliders of one dimension share. Registration makes the types known by name,
 * while installation acts on one engine.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"

namespace engine {
namespace {

// A template because the builder is typed by the concrete collider; pointers to members of the
// base Collider fit each class derived from it.
template <class T>
void describeCollider(SchemaBuilder<T>& s) {
    s.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("restitution", &Collider::restitution);
}

// The 2D counterpart, in which "offset" takes the place of "center".
template <class T>
void describeCollider2D(SchemaBuilder<T>& s) {
    s.field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset)
        .field("friction", &Collider2D::friction)
        .field("restitution", &Collider2D::restitution);
}

}  // namespace

// These pointers name the private members, not the setters. A write through one does not by itself
// call settingsChanged(), so code that alters a live body should use the setters.
void Rigidbody::describe(SchemaBuilder<Rigidbody>& s) {
    s.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("lockToPlane", &Rigidbody::lockToPlane_)
        .field("freezeRotation", &Rigidbody::freezeRotation_)
        .field("continuous", &Rigidbody::continuous_)
        .field("turnUnseen", &Rigidbody::turnUnseen_)
        .method("WakeUp", &Rigidbody::wakeUp);
}

void BoxCollider::describe(SchemaBuilder<BoxCollider>& s) {
    describeCollider(s);
    s.field("size", &BoxCollider::size);
}

void SphereCollider::describe(SchemaBuilder<SphereCollider>& s) {
    describeCollider(s);
    s.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(SchemaBuilder<CapsuleCollider>& s) {
    describeCollider(s);
    s.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

// Repeats the capsule's three fields, because the two classes share no base that holds them; a
// change to one does not carry over to the other.
void CylinderCollider::describe(SchemaBuilder<CylinderCollider>& s) {
    describeCollider(s);
    s.field("radius", &CylinderCollider::radius)
        .field("height", &CylinderCollider::height)
        .field("direction", &CylinderCollider::direction);
}

// Gravity scale is offered twice: as a field bound straight to the member, and as a method that
// goes through the setter.
void Rigidbody2D::describe(SchemaBuilder<Rigidbody2D>& s) {
    s.field("mass", &Rigidbody2D::mass_)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .field("linearDrag", &Rigidbody2D::linearDrag_)
        .field("isKinematic", &Rigidbody2D::isKinematic_)
        .field("freezeRotation", &Rigidbody2D::freezeRotation_)
        .method("SetGravityScale", &Rigidbody2D::setGravityScale);
}

void CircleCollider2D::describe(SchemaBuilder<CircleCollider2D>& s) {
    describeCollider2D(s);
    s.field("radius", &CircleCollider2D::radius);
}

void BoxCollider2D::describe(SchemaBuilder<BoxCollider2D>& s) {
    describeCollider2D(s);
    s.field("size", &BoxCollider2D::size);
}

// Scene files refer to components by these strings, so a class that is renamed in code must keep
// its string or existing scenes stop matching.
void registerPhysicsComponents() {
    registerComponent<Rigidbody>("Rigidbody");
    registerComponent<BoxCollider>("BoxCollider");
    registerComponent<SphereCollider>("SphereCollider");
    registerComponent<CapsuleCollider>("CapsuleCollider");
    registerComponent<CylinderCollider>("CylinderCollider");
    registerComponent<Rigidbody2D>("Rigidbody2D");
    registerComponent<CircleCollider2D>("CircleCollider2D");
    registerComponent<BoxCollider2D>("BoxCollider2D");
}

// Install before any 3D body or collider is enabled: onEnable does nothing when the engine has no
// Physics3D, and the component then stays out of the world until it is enabled again.
// Physics3D::get() throws without this system.
void installPhysics(Engine& engine) {
    engine.addSystem(std::make_unique<Physics3D>());
    engine.addSystem(std::make_unique<Physics2D>());
    engine.layers().add("Gas");
}

}  // namespace engine
