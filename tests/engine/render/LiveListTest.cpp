#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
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

}  // namespace
