/*
 * Boots the game scene in a simulated world, sends it key events and checks both what the keys
 * achieve in play and where the highlight goes. The fixture tests share one path: bootAt saves the
 * level, loads the scene and leaves the menu by key, and a test then picks a target by predicate
 * and presses Confirm on it. A target is recognised by its scene component when it is a pin and by
 * its button when it belongs to a page. Outcomes are read from the game's singletons, so these are
 * valid only after the scene has loaded. The page test builds its own world for each page instead
 * of using the fixture.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "ads/MenuAdPage.h"
#include "ads/RewardTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyNavigation.h"
#include "game/level/GameManager.h"
#include "game/pins/PinPuller.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/GiftPages.h"
#include "screens/EndOfRoadHandler.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"
#include "screens/LevelMapHandler.h"
#include "screens/MenuPageHandler.h"
#include "screens/SettingsPageHandler.h"
#include "social/RatePage.h"
#include "support/KeyPlayer.h"
#include "support/TestWorld.h"

// The game played with the keys alone, as a player without a mouse plays it: the arrows move the
// highlight, Confirm taps or takes hold, a held arrow drags.

namespace {

using engine::Key;
using engine::ui::KeyNavigation;
using testing_support::KeyPlayer;

class KeyPlayTest : public testing::Test {
protected:
    // Must return void, because the ASSERT macros leave the function with a plain return. Callers
    // get a running level whose menu was closed with Confirm, so the highlight is already in use
    // when they start.
    void bootAt(int level) {
        // The saved values go in before the scene is loaded, so that they are in the store when
        // the game starts up.
        world.store().setInt(WelcomeGiftPage::kClaimedKey, 1);
        world.store().setInt("UnlockedLevel", level);
        world.store().setInt("SelectedLevel", level);
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.5);
        ASSERT_TRUE(MenuPageHandler::_Instance->MenuObj->activeSelf());
        // The menu's own button, by the keys.
        ASSERT_TRUE(
            keys.moveTo([](const KeyNavigation::Target& t) { return t.button.get() != nullptr; }));
        keys.press(Key::Confirm);
        ASSERT_FALSE(MenuPageHandler::_Instance->MenuObj->activeSelf());
        world.seconds(2.5);  // the liquid settles in its vessel
    }
    // Steps the world a tenth of a second at a time and returns as soon as the state is LC, so a
    // quick win costs little simulated time. The state is checked before the first step, which
    // means a level already won returns at once.
    bool won() {
        for (double waited = 0; waited < 15; waited += 0.1) {
            if (GameManager::Instance->m_GameState == GameManager::e_GameState::LC) return true;
            world.seconds(0.1);
        }
        // A lost level is not told apart from one still running: both use up the whole 15 seconds
        // and end here.
        return false;
    }
    template <class Pin>
    std::function<bool(const KeyNavigation::Target&)> pinAt(const char* path) {
        // The pin is looked up once, when the predicate is made, and captured as a raw pointer.
        // The level must therefore be loaded and the path must exist, and the predicate is good
        // only while that level's objects live.
        Pin* pin = world.engine().find(path)->getComponent<Pin>();
        return [pin](const KeyNavigation::Target& t) { return t.scene == pin; };
    }

    testing_support::TestWorld world;
    // Declared after the world it is built on, so it is also destroyed before it.
    KeyPlayer keys{world};
};

TEST_F(KeyPlayTest, LevelOneIsWonWithTheKeysAlone) {
    bootAt(1);
    ASSERT_TRUE(keys.moveTo(pinAt<PinPuller>("Levels/Level1/Pin/Body")));
    keys.press(Key::Confirm);
    ASSERT_TRUE(won());
    world.seconds(6.5);  // the page and its buttons have popped in
    ASSERT_TRUE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
    // The complete page's Next button, by the keys too.
    ASSERT_TRUE(keys.moveTo([](const KeyNavigation::Target& t) {
        // The button is tested first because a pin's target has none to ask for a name.
        return t.button && t.button->gameObject().name().find("Next") != std::string::npos;
    }));
    keys.press(Key::Confirm);
    world.frames(2);
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, 2);
}

TEST_F(KeyPlayTest, LevelFourIsWonByPullingTheDeflectorAndDraggingTheSliderWithAHeldArrow) {
    bootAt(4);
    ASSERT_TRUE(keys.moveTo(pinAt<PinPuller>("Levels/Level4/Deflector/Body")));
    keys.press(Key::Confirm);
    world.seconds(0.5);
    PinPuller& slider =
        *world.engine().find("Levels/Level4/Slider/Body")->getComponent<PinPuller>();
    // Read before the drag, since the check below measures the distance travelled and not a fixed
    // place.
    const float startX = slider.MainObj->transform().position().x;
    ASSERT_TRUE(keys.moveTo(pinAt<PinPuller>("Levels/Level4/Slider/Body")));
    keys.press(Key::Confirm);
    // Confirm on this pin takes hold of it, where on the deflector it was a tap. Until the second
    // Confirm lets go, the Right arrow moves the pin and not the highlight.
    EXPECT_TRUE(KeyNavigation::current()->holding());
    keys.hold(Key::Right, 1.0);
    keys.press(Key::Confirm);
    EXPECT_FALSE(KeyNavigation::current()->holding());
    EXPECT_GT(slider.MainObj->transform().position().x, startX + 3.0f)
        << "dragged to the end of its track";
    ASSERT_TRUE(won());
}

TEST_F(KeyPlayTest, TheHighlightIsNotForAMouseOrATouchPlayer) {
    bootAt(1);
    KeyNavigation& nav = *KeyNavigation::current();
    ASSERT_TRUE(nav.shown()) << "the menu was left with the keys";
    const glm::vec2 before = world.engine().input().pointerPosition();
    world.engine().input().pushPointerMove(before + glm::vec2(30.0f, 0.0f));
    world.frames(2);
    EXPECT_FALSE(nav.shown()) << "the first pointer event hides it";
    // The first key shows it on the pin nearest the middle, without tapping it.
    keys.press(Key::Confirm);
    ASSERT_TRUE(nav.shown());
    EXPECT_NE(nav.highlighted()->scene, nullptr);
    // A second passes so that a tap wrongly made by the first key would have had time to trigger
    // the pin.
    world.seconds(1.0);
    EXPECT_FALSE(
        world.engine().find("Levels/Level1/Pin/Body")->getComponent<PinPuller>()->pinTriggered);
    // The next Confirm taps it; a tap of the mouse hides the highlight again.
    keys.press(Key::Confirm);
    world.seconds(0.2);
    EXPECT_TRUE(
        world.engine().find("Levels/Level1/Pin/Body")->getComponent<PinPuller>()->pinTriggered);
    engine::ScriptedInput(world.engine().input()).tap({10.0f, 10.0f});
    world.frames(3);
    EXPECT_FALSE(nav.shown());
}

TEST_F(KeyPlayTest, AHeldArrowMovesTheHighlightOnAfterAPause) {
    bootAt(1);
    SettingsPageHandler::_Instance->Open(false);
    world.seconds(3.0);
    ASSERT_TRUE(keys.moveTo([](const KeyNavigation::Target& t) {
        return t.button &&
               t.button->gameObject().path().find("/SettingsPage/") != std::string::npos;
    }));
    // Up to the page's top, then a held Down walks the column.
    keys.hold(Key::Up, 2.0);
    KeyNavigation& nav = *KeyNavigation::current();
    // Starts with the button at the top, and a button is added only when the highlight changes, so
    // the size is the number of moves plus one.
    std::vector<const engine::ui::Button*> visited{nav.highlighted()->button.get()};
    // The key is pushed down directly, not through hold, so that the loop can look at the
    // highlight after each frame.
    world.engine().input().pushKeyDown(Key::Down);
    for (int frame = 0; frame < 60; ++frame) {  // 1 s
        world.frames(1);
        const engine::ui::Button* at = nav.highlighted()->button.get();
        if (at != visited.back()) visited.push_back(at);
        // Frames count from 0, so 21 have run here, about 0.35 s; a size of 2 is the starting
        // button and one move.
        if (frame == 20) {
            EXPECT_EQ(visited.size(), 2u)
                << "one move at the press, none yet after a third of a second";
        }
    }
    world.engine().input().pushKeyUp(Key::Down);
    // Four entries are the start, the move at the press and at least two repeats.
    EXPECT_GE(visited.size(), 4u) << "a second held goes on by itself";
}

// Each page, opened over the menu: the highlight goes onto it and the arrows reach every button
// that can be pressed from where it starts.
TEST(KeyPagesTest, EveryPagesButtonsAreReachedWithTheArrows) {
    struct Page {
        const char* name;  // its object under the canvas
        // Takes the key player because the exit pop-up is opened by a key and not by a call.
        std::function<void(KeyPlayer&)> open;
    };
    const Page pages[] = {
        {"MenuPage", [](KeyPlayer&) { MenuPageHandler::_Instance->Open(); }},
        {"LevelCompletePage", [](KeyPlayer&) { LevelCompleteHandler::_Instance->Open(); }},
        {"LevelFailPage", [](KeyPlayer&) { LevelFailHandler::_Instance->Open(); }},
        {"SettingsPage", [](KeyPlayer&) { SettingsPageHandler::_Instance->Open(true); }},
        {"RatePage", [](KeyPlayer&) { RatePage::instance->Open(); }},
        {"SharePage", [](KeyPlayer&) { SharePage::instance->Open(); }},
        {"GiftBoxPopUp", [](KeyPlayer&) { GiftBoxPopUp::instance->Open(); }},
        {"WatchToUnlockPopUp", [](KeyPlayer&) { WatchToUnlockPopUp::instance->Open(); }},
        {"DailyGiftPage", [](KeyPlayer&) { DailyGiftPage::Instance->Open(); }},
        {"OfflineEarningsPage", [](KeyPlayer&) { OfflineEarningsPage::Instance->Open(5.0); }},
        {"CoinsAddedPopUp",
         [](KeyPlayer&) { CoinsAddedPopUp::instance->Open(50, RewardDescType::Gift); }},
        {"EndOfRoadPage", [](KeyPlayer&) { EndOfRoadHandler::_Instance->Open(); }},
        {"LevelMapPage", [](KeyPlayer&) { LevelMapHandler::_Instance->Open(); }},
        {"WelcomeGiftPage", [](KeyPlayer&) { WelcomeGiftPage::instance->Open(); }},
        {"MenuAdPage", [](KeyPlayer&) { MenuAdPage::instance->Open(); }},
        {"ExitPopUp", [](KeyPlayer& keys) { keys.press(Key::Back); }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        // A new world for each page keeps an open page or a saved value from reaching the next
        // case.
        testing_support::TestWorld world;
        KeyPlayer keys{world};
        world.store().setInt(WelcomeGiftPage::kClaimedKey, 1);
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.5);
        keys.press(Key::Down);  // the highlight shows on the menu
        page.open(keys);
        world.seconds(3.0);  // every button has popped in
        KeyNavigation& nav = *KeyNavigation::current();
        // The slashes on both sides match a whole object name in the path: "/MenuPage/" finds what
        // lies below that object, not below one whose name merely contains the word.
        std::string under = "/";
        under.append(page.name).append("/");
        const auto onPage = [&](const KeyNavigation::Target& t) {
            return t.button && t.button->gameObject().path().find(under) != std::string::npos;
        };
        const std::vector<KeyNavigation::Target> all = nav.targets();
        const auto pageButtons = std::count_if(all.begin(), all.end(), onPage);
        // Without this, a page with no buttons would pass the comparison below as 0 equal to 0.
        EXPECT_GT(pageButtons, 0) << "the page's buttons can be pointed at";
        keys.press(Key::Down);  // the highlight has moved on to what is on top
        ASSERT_TRUE(nav.highlighted());
        const std::vector<KeyNavigation::Target> reached = keys.reachable();
        EXPECT_EQ(std::count_if(reached.begin(), reached.end(), onPage), pageButtons);
        // Compares the totals too, so a target outside the page that the arrows cannot reach also
        // fails.
        EXPECT_EQ(reached.size(), all.size());
    }
}

}  // namespace
