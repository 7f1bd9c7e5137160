// Level 1 is won by its one pull whenever it comes: while the batch is still falling in, while
// it comes to rest (a window of a few frames once hung the pile in the air at 0 %) and long
// after it sleeps.

#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/LevelRun.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"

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

}  // namespace
