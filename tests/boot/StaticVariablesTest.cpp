/*
 * Checks the saved coins and levels through StaticVariables, with a TestWorld in each test
 * supplying the store. Its accessors read when called without an argument and write when given
 * one. Values last from one case to the next within a test, so each case first sets the balance or
 * levels it starts from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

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
    // A balance of 50 covers exactly 50 but not 51, and a refused price leaves it untouched. A
    // price of -10 is paid by adding: 50 + 10 = 60.
    for (const Case& c : {Case{50, true, 0}, Case{51, false, 50}, Case{20, true, 30}, Case{-10, true, 60}}) {
        StaticVariables::StoreCoins(50);
        EXPECT_EQ(StaticVariables::CHECK_AND_DEDUCTCOINS(c.pay), c.paid) << "paying " << c.pay;
        EXPECT_EQ(StaticVariables::StoreCoins(), c.left) << "paying " << c.pay;
    }
}

TEST(StaticVariablesTest, CoinArithmeticHoldsAtTheEdgesOfA32BitBalance) {
    testing_support::TestWorld world;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int balance;
        std::function<void()> change;
        int left;
    };
    // Plain int arithmetic would overflow in most of these. kMax - 10 + 25 must stop at kMax, and
    // kMin + 5 - 100 must not wrap round to a large positive balance that seems to cover the
    // price.
    const Case cases[] = {
        {"a level reward on a full balance", kMax - 10, [] { StaticVariables::AddStoreCoins(25); }, kMax},
        {"a reward that lands exactly on the top", kMax - 25, [] { StaticVariables::AddStoreCoins(25); }, kMax},
        {"a price taken from a very negative balance", kMin + 5,
         [] { EXPECT_FALSE(StaticVariables::CHECK_AND_DEDUCTCOINS(100)); }, kMin + 5},
        {"a negative price on a full balance", kMax - 5,
         [] { EXPECT_TRUE(StaticVariables::CHECK_AND_DEDUCTCOINS(-100)); }, kMax},
        {"the largest price on an empty balance", 0,
         [] { EXPECT_FALSE(StaticVariables::CHECK_AND_DEDUCTCOINS(kMax)); }, 0},
    };
    for (const Case& c : cases) {
        StaticVariables::StoreCoins(c.balance);
        c.change();
        EXPECT_EQ(StaticVariables::StoreCoins(), c.left) << c.what;
    }
}

TEST(StaticVariablesTest, AdvancingRaisesTheUnlockedLevelUpToThirtyAndSelectsIt) {
    testing_support::TestWorld world;
    struct Case {
        int unlocked, selected;
        // One number for both values, since the level selected afterwards is the highest one
        // unlocked. Winning 4 of 4 gives 5, while 30 of 30 stays at 30.
        int expected;
    };
    // A replayed old level (3 of 7 reached, or 1 of 2) leads back to the highest level reached
    // without opening levels never won; the win at the complete page already kept its own.
    for (const Case& c : {Case{1, 1, 2}, Case{7, 3, 7}, Case{2, 1, 2}, Case{4, 4, 5}, Case{29, 29, 30}, Case{30, 30, 30}}) {
        StaticVariables::_iUnlockedLevel(c.unlocked);
        StaticVariables::_iSelectedLevel(c.selected);
        StaticVariables::AdvanceLevel();
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.expected) << "from " << c.selected << " of " << c.unlocked;
        EXPECT_EQ(StaticVariables::_iSelectedLevel(), c.expected) << "from " << c.selected << " of " << c.unlocked;
    }
}

TEST(StaticVariablesTest, AWinKeepsTheNextLevelOpenWithoutEverLoweringOrPassingTheLast) {
    testing_support::TestWorld world;
    struct Case {
        int unlocked, won, expected;
    };
    // Winning 3 of 3 opens 4. Winning 2 of 7 would only open 3, so 7 stays, and after 30 there is
    // no level 31 to open.
    for (const Case& c : {Case{3, 3, 4}, Case{7, 2, 7}, Case{30, 30, 30}}) {
        StaticVariables::_iUnlockedLevel(c.unlocked);
        StaticVariables::UnlockAfter(c.won);
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.expected) << "won " << c.won << " of " << c.unlocked;
    }
}

}  // namespace
