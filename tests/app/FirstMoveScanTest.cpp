// Reading the first-move scan and the gap runs: which held moments count as a hung pile, and
// which gap is the shortest that won.

#include <gtest/gtest.h>

#include "app/FirstMoveScan.h"
#include "app/WinningGap.h"

namespace {

using Moment = app::FirstMoveScan::Moment;

TEST(FirstMoveScanTest, AHeldMomentHangsOnlyWhereTheSameMoveLetsTheLiquidGoAtMostMoments) {
    std::vector<Moment> moments;
    // Action 0 lets the liquid go at every moment but two; action 1 never lets anything go (it
    // turns a ramp), so its held moments are how it plays, not a hang.
    for (int i = 0; i < 10; ++i) moments.push_back({0, 1, 1.5 + 0.1 * i, i != 4 && i != 5});
    for (int i = 0; i < 10; ++i) moments.push_back({1, 1, 1.5 + 0.1 * i, false});
    const std::vector<Moment> hung = app::FirstMoveScan::hangs(moments);
    ASSERT_EQ(hung.size(), 2u);
    EXPECT_EQ(hung[0].action, 0);
    EXPECT_DOUBLE_EQ(hung[0].at, 1.9);
    EXPECT_DOUBLE_EQ(hung[1].at, 2.0);
}

TEST(FirstMoveScanTest, ScanAndGapLinesReadBackAndTheShortestWinningGapIsFound) {
    Moment m;
    ASSERT_TRUE(app::FirstMoveScan::parse("2 7 2.7333333333333334 0", m));
    EXPECT_EQ(m.action, 2);
    EXPECT_EQ(m.seed, 7u);
    EXPECT_FALSE(m.released);
    EXPECT_FALSE(app::FirstMoveScan::parse("2 seven", m));

    std::vector<app::WinningGap::Tried> tried;
    for (const char* line : {"0 0.2 0", "0 0.5 1", "0 2 1", "1 0.2 0", "1 2 0"}) {
        app::WinningGap::Tried t;
        ASSERT_TRUE(app::WinningGap::parse(line, t)) << line;
        tried.push_back(t);
    }
    EXPECT_DOUBLE_EQ(app::WinningGap::shortestWin(tried, 0), 0.5);
    EXPECT_LT(app::WinningGap::shortestWin(tried, 1), 0.0);  // only at rest
}

}  // namespace
