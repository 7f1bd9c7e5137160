/*
 * Lets physics tests load scenes from text and read back which physics events their objects heard.
 * SetUp registers the logging component, empties the journal and builds a world on a temporary
 * folder, so it has to run before load or object. load writes the scene text into that folder for
 * the world to open, and events then reach the journal as text lines while the test steps time.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"

namespace physics_test {

// The list is static, so its lines outlive the components that wrote them, even when a reload
// replaces those.
std::vector<std::string>& ContactLog::journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Compares whole lines, so "Ball:contact:Floor" does not count "Floor:contact:Ball".
size_t ContactLog::count(std::string_view line) {
    return static_cast<size_t>(std::count(journal().begin(), journal().end(), line));
}

void ContactLog::describe(engine::SchemaBuilder<ContactLog>& s) {
    s.field("hideOther", &ContactLog::hideOther).field("reloadScene", &ContactLog::reloadScene);
}

void ContactLog::registerType() {
    engine::registerComponent<ContactLog>("ContactLog");
}

void ContactLog::note(const char* event, const engine::GameObject& other) {
    journal().push_back(gameObject().name() + ":" + event + ":" + other.name());
}

void ContactLog::onTriggerEnter(engine::Collider& other) {
    note("trigger", other.gameObject());
    if (hideOther) other.gameObject().setActive(false);
}

void ContactLog::onCollisionEnter(const engine::Collision& collision) {
    lastCollision = collision;
    // Noted before the reload, because afterwards neither this component nor the other object may
    // be used.
    note("contact", *collision.other);
    // Replaces every object, this one included, while the step is still telling its events.
    if (reloadScene) engine::Engine::current().scenes().loadSceneNow(0);
}

void ContactLog::onTriggerEnter2D(engine::Collider2D& other) {
    note("trigger2D", other.gameObject());
}

void ContactLog::onCollisionEnter2D(const engine::Collision2D& collision) {
    note("contact2D", *collision.other);
}

std::string ball(const std::string& name, const glm::vec3& at, float radius, const std::string& body,
                 const std::string& more) {
    // A stream prints six significant digits by default, so 2.6f is written as 2.6.
    auto number = [](float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    return R"({"name": ")" + name + R"(", "position": [)" + number(at.x) + ", " + number(at.y) + ", " +
           number(at.z) + R"(], "components": [{"type": "Rigidbody")" + body +
           R"(}, {"type": "SphereCollider", "radius": )" + number(radius) + "}" + more + "]}";
}

void PhysicsTest::SetUp() {
    ContactLog::registerType();
    ContactLog::journal().clear();
    world = std::make_unique<testing_support::TestWorld>(dir.path());
}

void PhysicsTest::load(std::string_view sceneJson) {
    dir.write("scene.json", sceneJson);
    world->loadScene("scene.json");
}

// The reference holds only until the next scene load replaces the objects. A wrong path throws, so
// the test fails with that path in the message.
engine::GameObject& PhysicsTest::object(std::string_view path) {
    engine::GameObject* o = world->engine().find(path);
    if (!o) throw std::runtime_error("no object '" + std::string(path) + "' in the test scene");
    return *o;
}

}  // namespace physics_test
