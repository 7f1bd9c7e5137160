#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/level/GameManager.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/MenuPageHandler.h"
#include "support/TestWorld.h"

namespace {

// The whole game from a cold start: boot, menu, tap to play, pull the pin of level 1 through
// the real physics, win, the complete page pays, Next goes on to level 2.
TEST(EndToEndTest, AFirstRunPlaysLevelOneToAWinAndMovesOnToLevelTwo) {
    testing_support::TestWorld world;
    world.engine().scenes().loadSceneNow(0);
    world.seconds(4.0);
    ASSERT_EQ(world.engine().scenes().activeScene()->name(), "Game");
    ASSERT_TRUE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    MenuPageHandler::_Instance->TapToContinueClick();
    world.seconds(2.5);  // the liquid falls into its vessel

    const glm::vec3 pin = GameManager::Instance->PlayAreaCamera->worldToScreenPoint(
        world.engine().find("Levels/Level1/Pin/Body")->transform().position());
    engine::ScriptedInput(world.engine().input()).tap(glm::vec2(pin));
    double waited = 0;
    while (GameManager::Instance->m_GameState == GameManager::e_GameState::GamePlay && waited < 15) {
        world.seconds(0.1);
        waited += 0.1;
    }
    ASSERT_EQ(GameManager::Instance->m_GameState, GameManager::e_GameState::LC);
    world.seconds(5.2);
    ASSERT_TRUE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
    EXPECT_EQ(world.store().getInt("STORECOINS", 0), GameManager::Instance->LvlRewards[0]);

    LevelCompleteHandler::_Instance->NextClick();
    world.frames(2);
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, 2);
    EXPECT_TRUE(world.engine().find("Levels/Level2")->activeSelf());
    EXPECT_FALSE(MenuPageHandler::_Instance->MenuObj->activeSelf());
}

}  // namespace
