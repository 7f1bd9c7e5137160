// Level 1 is won by its one pull whenever it comes: while the batch is still falling in, while
// it comes to rest (a window of a few frames once hung the pile in the air at 0 %) and long
// after it sleeps.

#include <vector>

#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "checker/LevelRun.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "game/pins/MainPinHandler.h"
#include "engine/core/GameObject.h"

namespace {

TEST(FirstMoveMomentTest, LevelOneIsWonByItsPullAtEveryMomentOfTheSettlingWindow) {
    app::registerAllComponents();
    // Every frame from 1.5 s to 3.3 s, where its pile comes to rest, and a few moments after.
    std::vector<int> frames;
    for (int frame = 90; frame <= 200; ++frame) frames.push_back(frame);
    for (int frame : {240, 300, 420}) frames.push_back(frame);
    std::vector<double> lost;
    for (int frame : frames) {
        const double moment = frame / 60.0;
        app::LevelRun run(1, false);
        run.runUntil(moment);
        run.perform(*run.actions().at(0));
        run.settle(1.0);
        if (run.outcome() != app::Outcome::Win) lost.push_back(moment);
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " moments not won, first at " << (lost.empty() ? 0.0 : lost[0]) << " s";
}

// The loading panel takes taps while the batch is laid; on the biggest batches that took 0.7 s,
// and a player's first tap went nowhere. It goes after a quarter of a second at the latest.
TEST(FirstMoveMomentTest, ATapAFractionOfASecondAfterSetUpPullsThePin) {
    app::registerAllComponents();
    for (int level : {1, 17, 30}) {
        SCOPED_TRACE(level);
        app::LevelRun run(level, false);
        run.runUntil(0.3);
        const CheckerAction& first = *run.actions().at(0);
        run.perform(first);
        const auto* group = first.target->getComponentInParent<MainPinHandler>();
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->_switch);
    }
}

}  // namespace
