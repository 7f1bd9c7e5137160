#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "support/TestWorld.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

namespace physics_test {

// Writes each physics event its object hears to one shared journal, as "<object>:<event>:<other>".
// With `hideOther`, it hides the other object on a trigger entry, the way a collector might.
class ContactLog : public engine::Component {
public:
    static std::vector<std::string>& journal();
    static size_t count(std::string_view line);

    bool hideOther = false;
    bool reloadScene = false;

    static void describe(engine::SchemaBuilder<ContactLog>& s);
    static void registerType();

    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

    engine::Collision lastCollision;

private:
    void note(const char* event, const engine::GameObject& other);
};

// Scene-file text of a dynamic ball: `body` adds Rigidbody fields (", \"useGravity\": false"),
// `more` adds components (", {...}").
std::string ball(const std::string& name, const glm::vec3& at, float radius, const std::string& body = "",
                 const std::string& more = "");
// The ContactLog component, ready to append to a component list.
inline constexpr const char* kLog = R"(, {"type": "ContactLog"})";

// A headless world on a scene the test writes.
class PhysicsTest : public testing::Test {
protected:
    void SetUp() override;
    void load(std::string_view sceneJson);
    engine::GameObject& object(std::string_view path);
    engine::Physics3D& physics() { return engine::Physics3D::get(); }
    engine::Physics2D& physics2D() { return engine::Physics2D::get(); }
    void seconds(double s) { world->seconds(s); }
    void frames(int n) { world->frames(n); }

    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
};

}  // namespace physics_test
