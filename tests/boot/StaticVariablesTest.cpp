#include <gtest/gtest.h>

#include "boot/StaticVariables.h"
#include "support/TestWorld.h"

namespace {

TEST(StaticVariablesTest, AFreshInstallStartsAtLevelOneWithNoCoinsAndVibrationOn) {
    testing_support::TestWorld world;
    EXPECT_EQ(StaticVariables::StoreCoins(), 0);
    EXPECT_EQ(StaticVariables::_iSelectedLevel(), 1);
    EXPECT_EQ(StaticVariables::_iUnlockedLevel(), 1);
    EXPECT_EQ(StaticVariables::VibrationOnOff(), 1);
    StaticVariables::StoreCoins(12);
    EXPECT_EQ(world.store().getInt("STORECOINS", 0), 12);  // written at once, under its key
}

TEST(StaticVariablesTest, PayingCoinsSucceedsOnlyWhenTheBalanceCoversIt) {
    testing_support::TestWorld world;
    struct Case {
        int pay;
        bool paid;
        int left;
    };
    for (const Case& c : {Case{50, true, 0}, Case{51, false, 50}, Case{20, true, 30}, Case{-10, true, 60}}) {
        StaticVariables::StoreCoins(50);
        EXPECT_EQ(StaticVariables::CHECK_AND_DEDUCTCOINS(c.pay), c.paid) << "paying " << c.pay;
        EXPECT_EQ(StaticVariables::StoreCoins(), c.left) << "paying " << c.pay;
    }
}

TEST(StaticVariablesTest, AdvancingRaisesTheUnlockedLevelUpToThirtyAndSelectsIt) {
    testing_support::TestWorld world;
    struct Case {
        int unlocked, selected;
        int expected;
    };
    for (const Case& c : {Case{1, 1, 2}, Case{7, 3, 8}, Case{29, 29, 30}, Case{30, 30, 30}}) {
        StaticVariables::_iUnlockedLevel(c.unlocked);
        StaticVariables::_iSelectedLevel(c.selected);
        StaticVariables::AdvanceLevel();
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.expected) << "from " << c.unlocked;
        EXPECT_EQ(StaticVariables::_iSelectedLevel(), c.expected) << "from " << c.unlocked;
    }
}

}  // namespace
