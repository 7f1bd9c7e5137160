#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "support/TestWorld.h"

namespace {

// Two engines side by side (a second world in a test, the scene check beside the game): each
// lists only its own live cameras, and the one that ends takes only its own with it.
TEST(LiveListTest, EachEngineListsOnlyItsOwnLiveComponents) {
    testing_support::TempDir assets;
    assets.write("scenes/Camera.json", R"({"objects": [{"name": "Camera", "components": [
        {"type": "Camera", "orthographic": true}]}]})");
    testing_support::TestWorld first(assets.path());
    first.loadScene("scenes/Camera.json");
    ASSERT_EQ(engine::Camera::live().size(), 1u);
    const engine::Camera* firstCamera = engine::Camera::live().front();
    {
        testing_support::TestWorld second(assets.path());
        EXPECT_TRUE(engine::Camera::live().empty()) << "the second engine has loaded nothing yet";
        second.loadScene("scenes/Camera.json");
        ASSERT_EQ(engine::Camera::live().size(), 1u);
        EXPECT_NE(engine::Camera::live().front(), firstCamera);
    }
    ASSERT_EQ(engine::Camera::live().size(), 1u);
    EXPECT_EQ(engine::Camera::live().front(), firstCamera);
    first.engine().find("Camera")->setActive(false);
    EXPECT_TRUE(engine::Camera::live().empty());
}

// A component joins its list as it goes live and leaves as it stops, however it got there:
// copies of a template, an object hidden and shown, a component switched off and on, a copy
// destroyed. Each live one is listed once.
TEST(LiveListTest, EachLiveRendererIsListedOnceWhateverBroughtItThere) {
    testing_support::TempDir assets;
    assets.write("scenes/Drops.json", R"({"objects": [{"name": "Drop", "components": [
        {"type": "MeshRenderer", "mesh": "Sphere"}]}]})");
    testing_support::TestWorld world(assets.path());
    world.loadScene("scenes/Drops.json");
    engine::GameObject& drop = *world.engine().find("Drop");
    engine::GameObject* copies[3];
    for (engine::GameObject*& copy : copies) copy = &world.engine().instantiate(drop);
    auto listed = [](const engine::GameObject& o) {
        const auto& live = engine::MeshRenderer::live();
        return std::count(live.begin(), live.end(), o.getComponent<engine::MeshRenderer>());
    };
    EXPECT_EQ(engine::MeshRenderer::live().size(), 4u);
    for (const engine::GameObject* copy : copies) EXPECT_EQ(listed(*copy), 1);

    drop.setActive(false);
    EXPECT_EQ(listed(drop), 0);
    drop.setActive(true);
    EXPECT_EQ(listed(drop), 1);
    drop.getComponent<engine::MeshRenderer>()->setEnabled(false);
    EXPECT_EQ(listed(drop), 0);
    drop.getComponent<engine::MeshRenderer>()->setEnabled(true);
    drop.getComponent<engine::MeshRenderer>()->setEnabled(true);
    EXPECT_EQ(listed(drop), 1);

    world.engine().destroy(*copies[1]);
    world.frames(1);
    EXPECT_EQ(engine::MeshRenderer::live().size(), 3u);
    EXPECT_EQ(listed(drop), 1);
}

}  // namespace
