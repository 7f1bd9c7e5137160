#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/KeyNavigation.h"
#include "game/pins/PinPuller.h"
#include "rewards/GiftPages.h"
#include "screens/MenuPageHandler.h"
#include "screens/SettingsPageHandler.h"
#include "support/KeyPlayer.h"
#include "support/Screenshots.h"
#include "support/TestWorld.h"

// Pictures of the keyboard's highlight over the real game, checked by its pixels: the ring shows
// around what is highlighted once a key is pressed, and nowhere before.

namespace {

using engine::Key;
using engine::ui::KeyNavigation;
using Shots = testing_support::Screenshots;
using testing_support::Pixel;

class KeyPlayScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    KeyPlayScreenshotTest() : shots(kWidth, kHeight) { shots.attach(world.engine()); }

    void boot(int level) {
        world.store().setInt(WelcomeGiftPage::kClaimedKey, 1);
        world.store().setInt("UnlockedLevel", level);
        world.store().setInt("SelectedLevel", level);
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.5);
    }
    // Pixels of the ring's colour in a band around the highlighted target (y from the top).
    static int ringPixels(const engine::Texture& frame, const engine::ui::Rect& r,
                          bool (*colour)(Pixel)) {
        const int x0 = std::max(0, static_cast<int>(r.min.x) - 45),
                  x1 = std::min(kWidth, static_cast<int>(r.max.x) + 45);
        const int y0 = std::max(0, kHeight - static_cast<int>(r.max.y) - 45);
        const int y1 = std::min(kHeight, kHeight - static_cast<int>(r.min.y) + 45);
        return Shots::count(frame, x0, y0, x1, y1, colour);
    }
    static bool green(Pixel p) { return p.g > 170 && p.r < 120 && p.b < 150; }
    // Shoots the highlight and checks that its ring is there.
    void expectRing(const char* name, bool (*colour)(Pixel) = Shots::yellow) {
        KeyNavigation& nav = *KeyNavigation::current();
        const auto target = nav.highlighted();
        ASSERT_TRUE(target);
        const auto with = shots.shoot(name);
        EXPECT_GT(ringPixels(*with, target->rect, colour), 600) << name;
    }

    Shots shots;  // before the world: the drawing context outlives it
    testing_support::TestWorld world;
    testing_support::KeyPlayer keys{world};
};

TEST_F(KeyPlayScreenshotTest, TheHighlightRingsTheMenuButtonThePinsAndAPagesButton) {
    boot(4);
    const auto none = shots.shoot("keys_menu_before.png");
    EXPECT_FALSE(KeyNavigation::current()->shown());
    keys.press(Key::Down);
    ASSERT_TRUE(KeyNavigation::current()->highlighted());
    EXPECT_LT(ringPixels(*none, KeyNavigation::current()->highlighted()->rect, Shots::yellow) + 600,
              ringPixels(*shots.shoot("keys_menu.png"),
                         KeyNavigation::current()->highlighted()->rect, Shots::yellow));

    keys.press(Key::Confirm);  // tap to play
    world.seconds(2.5);
    PinPuller* slider = world.engine().find("Levels/Level4/Slider/Body")->getComponent<PinPuller>();
    ASSERT_TRUE(keys.moveTo([&](const KeyNavigation::Target& t) { return t.scene == slider; }));
    expectRing("keys_level4_slider.png");
    keys.press(Key::Confirm);
    keys.hold(Key::Right, 0.3);
    ASSERT_TRUE(KeyNavigation::current()->holding());
    expectRing("keys_level4_holding.png", green);
    keys.press(Key::Confirm);

    SettingsPageHandler::_Instance->Open(false);
    world.seconds(3.0);
    keys.press(Key::Down);
    ASSERT_TRUE(KeyNavigation::current()->highlighted());
    ASSERT_TRUE(KeyNavigation::current()->highlighted()->button);
    expectRing("keys_settings.png");
}

}  // namespace
