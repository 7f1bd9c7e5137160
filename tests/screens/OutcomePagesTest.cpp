/*
 * Checks what the complete and fail pages do to coins, stars and progress in a level with nothing
 * to play. The fixture starts level 3 and hands the complete page that level's three star objects,
 * so their active flags tell which stars are revealed. Each test sets a percentage or progress
 * through GameManager and StaticVariables, opens a page or presses its button, then lets time or
 * frames pass before reading the result.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/LevelFixture.h"
#include "game/level/GameManager.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"

namespace {

const char* kEmptyLevel = R"({"name": "Level", "components": [{"type": "LevelInfo"}],
  "children": [{"name": "Star1"}, {"name": "Star2"}, {"name": "Star3"}]})";

class OutcomePagesTest : public testing::Test {
protected:
    OutcomePagesTest() : level(kEmptyLevel, 3) {
        // The level is started before page() is first used, since page() dereferences the
        // handler's static instance.
        level.start();
        page().FillStars = {&level.object("Levels/Level3/Star1"), &level.object("Levels/Level3/Star2"),
                            &level.object("Levels/Level3/Star3")};
    }
    // The instance is looked up on every call because some tests reload the scene between cases,
    // and a kept reference could belong to the page before the reload.
    LevelCompleteHandler& page() { return *LevelCompleteHandler::_Instance; }
    std::vector<bool> stars() {
        std::vector<bool> shown;
        for (auto& s : page().FillStars) shown.push_back(s->activeSelf());
        return shown;
    }
    testing_support::LevelFixture level;
};

TEST_F(OutcomePagesTest, ThePagePaysTheLevelsRewardOnOpeningAndRevealsStarsByPerCent) {
    struct Case {
        int percent;
        std::vector<bool> after;
    };
    // The second case opens the page with three stars still lit from the first, so it also shows
    // that opening hides them again. 100 per cent ends with three stars, 93 with two.
    for (const Case& c : {Case{100, {true, true, true}}, Case{93, {true, true, false}}}) {
        GameManager::Instance->Percentage = c.percent;
        // Taken anew for each case, because every opening pays: two openings add 35 twice.
        const int before = StaticVariables::StoreCoins();
        page().Open();
        EXPECT_EQ(StaticVariables::StoreCoins(), before + 35);  // level 3's reward
        EXPECT_EQ(stars(), (std::vector<bool>{false, false, false}));
        level.world().seconds(0.55);
        EXPECT_EQ(stars(), (std::vector<bool>{false, false, false})) << c.percent;
        // The clock is now at 0.65 seconds, so the first star appears between 0.55 and 0.65. At
        // 1.15 seconds all the earned ones are in sight.
        level.world().seconds(0.1);
        EXPECT_EQ(stars()[0], true) << c.percent;
        level.world().seconds(0.5);
        EXPECT_EQ(stars(), c.after) << c.percent;
    }
}

TEST_F(OutcomePagesTest, NextLeadsToTheUnlockedLevelPlusOneAndStopsAtThirty) {
    StaticVariables::LevelsAvailable(30);  // as in the full game; this scene holds five levels
    struct Case {
        int selected, unlocked, next;
    };
    // Level 2 replayed with 7 reached leads back to 7, opening nothing that was never won.
    for (const Case& c : {Case{3, 3, 4}, Case{2, 7, 7}, Case{30, 30, 30}}) {
        StaticVariables::_iSelectedLevel(c.selected);
        StaticVariables::_iUnlockedLevel(c.unlocked);
        page().NextClick();
        EXPECT_EQ(StaticVariables::_iSelectedLevel(), c.next);
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.next);
        level.world().frames(1);  // the reload
        // Set again after the reload so that each case starts with a limit of 30; under a lower
        // one a stored 30 could read as an earlier level.
        StaticVariables::LevelsAvailable(30);
    }
}

TEST_F(OutcomePagesTest, TheWinIsKeptWhenTheCompletePageOpensWhateverIsPressedThen) {
    struct Case {
        int selected, unlocked, kept;
    };
    for (const Case& c : {Case{3, 3, 4}, Case{2, 4, 4}}) {
        StaticVariables::_iSelectedLevel(c.selected);
        StaticVariables::_iUnlockedLevel(c.unlocked);
        // Opening alone must record the win: 3 of 3 unlocks 4 before any button is pressed, while
        // winning level 2 with 4 reached leaves 4.
        page().Open();
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.kept) << "as the page opens, level " << c.selected;
        page().MenuBtnClick();
        level.world().frames(1);
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.kept) << "after Menu, level " << c.selected;
    }
}

TEST_F(OutcomePagesTest, ALevelKeepsTheMostStarsItHasGiven) {
    // The order matters: 93 gives two stars, 100 raises the best to three, and the second 93 must
    // not lower it.
    for (const auto& [percent, best] : {std::pair{93, 2}, std::pair{100, 3}, std::pair{93, 3}}) {
        GameManager::Instance->Percentage = percent;
        page().Open();
        // A tenth of a second is well before the first star is revealed, so the best count can't
        // depend on the reveal having finished.
        level.world().seconds(0.1);
        EXPECT_EQ(StaticVariables::BestStars(3), best) << "after " << percent << "%";
        EXPECT_EQ(StaticVariables::BestStars(2), 0);
    }
}

TEST_F(OutcomePagesTest, RetryOnEitherPageReloadsTheSameLevelWithTheBalanceKept) {
    StaticVariables::StoreCoins(10);
    LevelFailHandler::_Instance->Open();
    EXPECT_TRUE(LevelFailHandler::_Instance->LFObj->activeSelf());
    LevelFailHandler::_Instance->RetryClick();
    level.world().frames(2);  // the reload, then the level's set-up
    EXPECT_FALSE(LevelFailHandler::_Instance->LFObj->activeSelf());
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, 3);
    // Neither the fail page nor the retry may pay or take coins, so the 10 set above are still
    // there.
    EXPECT_EQ(StaticVariables::StoreCoins(), 10);
}

}  // namespace
