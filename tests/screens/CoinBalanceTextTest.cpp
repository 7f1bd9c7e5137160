// Every balance on screen follows the store within a frame of a change made while its page is
// open, as coins arrive from gifts, doubled claims and follows.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/MenuPageHandler.h"
#include "screens/SettingsPageHandler.h"
#include "support/TestWorld.h"

namespace {

TEST(CoinBalanceTextTest, TheMenuSettingsAndCompletePageBalancesFollowTheStoreWithinAFrame) {
    app::registerAllComponents();
    struct Case {
        const char* page;
        std::function<void()> open;
        std::function<const engine::ui::Text*()> balance;
    };
    const Case cases[] = {
        {"menu", [] { MenuPageHandler::_Instance->Open(); }, [] { return MenuPageHandler::_Instance->CoinsTxt.get(); }},
        {"settings", [] { SettingsPageHandler::_Instance->Open(true); },
         [] { return SettingsPageHandler::_Instance->T_TotalCoinsTxt.get(); }},
        {"complete page", [] { LevelCompleteHandler::_Instance->Open(); },
         [] { return LevelCompleteHandler::_Instance->TotalCoinsTxt.get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        testing_support::TestWorld world;
        world.store().setInt("SelectedLevel", 1);
        world.engine().scenes().loadSceneNow(1);
        world.frames(1);
        StaticVariables::StoreCoins(0);
        c.open();
        world.frames(1);
        const engine::ui::Text* balance = c.balance();
        ASSERT_TRUE(balance);
        const int opened = StaticVariables::StoreCoins();
        EXPECT_EQ(balance->text, std::to_string(opened));
        // Coins paid while the page is open (a gift, a follow), then a balance set outright.
        StaticVariables::AddStoreCoins(100);
        world.frames(1);
        EXPECT_EQ(balance->text, std::to_string(opened + 100));
        StaticVariables::StoreCoins(3415);
        world.frames(1);
        EXPECT_EQ(balance->text, "3415");
    }
}

}  // namespace
