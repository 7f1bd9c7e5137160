#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "social/RatePage.h"
#include "support/TestWorld.h"

namespace {

// A page is its class's instance from its creation, starts hidden, and takes itself out of the
// slot when it goes, but only when the slot still names it.
TEST(PageTest, APageHoldsItsSlotFromCreationUntilItGoes) {
    testing_support::TempDir assets;
    assets.write("scenes/Rate.json", R"({"objects": [{"name": "Rate", "components": [{"type": "RatePage"}]}]})");
    testing_support::TestWorld world(assets.path());
    world.loadScene("scenes/Rate.json");
    RatePage* first = RatePage::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "a page starts hidden";

    // A second page of the class takes the slot; the first one going leaves it alone.
    engine::GameObject& copy = world.engine().instantiate(first->gameObject());
    copy.setActive(true);
    RatePage* second = RatePage::instance;
    ASSERT_NE(second, first);
    world.engine().destroy(first->gameObject());
    world.frames(1);
    EXPECT_EQ(RatePage::instance, second);
    world.engine().destroy(copy);
    world.frames(1);
    EXPECT_EQ(RatePage::instance, nullptr);
}

}  // namespace
