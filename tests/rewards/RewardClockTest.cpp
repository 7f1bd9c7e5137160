/*
 * Checks how moments are stored as text, how the time since them is measured, and how the daily
 * gift page uses that. A moment is written as its UTC ticks with a fixed offset, so the text does
 * not depend on the time zone. The controller writes both moments on the first run, and later
 * measurements subtract them from the wall clock, which the tests move by hand. Opening the daily
 * gift page stores a new moment, and a claim pays once before the page closes after a delay.
 */
#include <gtest/gtest.h>

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/DateController.h"
#include "rewards/PackedDateTime.h"
#include "rewards/RewardsFixture.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ClockOverride;
using testing_support::RewardsFixture;

// Ten million ticks make a second, so one tick is 100 nanoseconds. The override's start in Unix
// seconds is scaled to ticks and added to the tick count of the Unix epoch.
constexpr int64_t kStartUtcTicks = packed_time::kUnixEpochTicks + ClockOverride::kStartUnixSeconds * 10'000'000;
// The smallest 64-bit value is -2^63. Adding it to a positive tick count sets the top bit, so
// stored moments read as negative numbers; the operands have opposite signs, so the sum cannot
// overflow.
constexpr int64_t kTwoToThe63 = std::numeric_limits<int64_t>::min();

TEST(PackedDateTimeTest, OneInstantIsOneTextInEveryZoneAndReadsBackInTheZoneInForce) {
    platform::SettableWallClock clock;
    // Changing the offset alters the local reading only. All three zones must pack to the same
    // number, or a player who travels would seem to gain or lose hours.
    for (int offsetHours : {0, 2, -7}) {
        clock.setUtcOffset(std::chrono::hours(offsetHours));
        const packed_time::LocalDateTime moment = packed_time::fromUtcTicks(kStartUtcTicks, clock);
        EXPECT_EQ(packed_time::pack(moment), kStartUtcTicks + kTwoToThe63) << offsetHours;
    }
    clock.setUtcOffset(2h);
    const auto read = packed_time::parse(std::to_string(kStartUtcTicks + kTwoToThe63), clock);
    ASSERT_TRUE(read);
    // The start is 12:00 UTC, shown two hours later in the zone now in force.
    EXPECT_EQ(read->toString(), "2026-06-01 14:00:00");
    EXPECT_EQ(read->utcTicks, kStartUtcTicks);
}

TEST(PackedDateTimeTest, TextsThatNameNoMomentAreRejected) {
    platform::SettableWallClock clock;
    // A valid number must fill the whole text: "12x" has a tail, and another entry begins with a
    // space. Twenty nines do not fit in 64 bits.
    for (const char* text : {"", "abc", "-8637", "12x", " -8585000000000000000", "99999999999999999999",
                             "-5764607523034234881" /* beyond the last day of year 9999 */}) {
        EXPECT_FALSE(packed_time::parse(text, clock)) << text;
    }
    // A proper text must still pass; otherwise a parser that rejects everything would satisfy the
    // loop.
    EXPECT_TRUE(packed_time::parse(std::to_string(kStartUtcTicks + kTwoToThe63), clock));
}

TEST(PackedDateTimeTest, SpansReadAsDaysHoursMinutesAndSeconds) {
    EXPECT_EQ(packed_time::spanText(packed_time::Ticks(0)), "00:00:00");
    // 26 hours become one day and two hours, with the day set before a dot.
    EXPECT_EQ(packed_time::spanText(std::chrono::duration_cast<packed_time::Ticks>(26h + 3min + 4s)), "1.02:03:04");
    EXPECT_EQ(packed_time::spanText(-std::chrono::duration_cast<packed_time::Ticks>(1h)), "-01:00:00");
    // 15,000,000 ticks are 1.5 seconds. The fraction is written with seven digits, one for each
    // decimal place of a tick.
    EXPECT_EQ(packed_time::spanText(packed_time::Ticks(15'000'000)), "00:00:01.5000000");
}

class RewardClockTest : public testing::Test {
protected:
    RewardClockTest() : fixture({"scenes/game/DailyGiftPage.json"}, &store) {}
    DateController& clock() { return *DateController::Instance; }
    static double hours(packed_time::Ticks span) { return totalHours(span); }
    // Declared before the fixture so that it is built first and destroyed last; the fixture keeps
    // using it through the pointer.
    platform::MemoryStore store;
    RewardsFixture fixture;
};

TEST_F(RewardClockTest, TheFirstRunWritesBothMomentsAndALaterStartWritesNothing) {
    const std::string first = store.getString(DateController::kOfflineEarningsKey, "");
    EXPECT_EQ(first, std::to_string(kStartUtcTicks + kTwoToThe63));
    EXPECT_EQ(store.getString(DateController::kDailyGiftKey, ""), first);

    fixture.clock().advance(5h);
    testing_support::LogCapture log;
    // A second fixture on the same store acts as a later start. It finds both moments present, and
    // the first text must remain although five hours have passed.
    RewardsFixture later({}, &store);
    EXPECT_TRUE(log.contains("---------------- Timings already saved"));
    EXPECT_EQ(store.getString(DateController::kOfflineEarningsKey, ""), first);
}

TEST_F(RewardClockTest, TheClockWalksAcrossDaysBackwardsAndFarAhead) {
    struct Step {
        std::chrono::system_clock::duration move;
        double offlineHours;  // since the first run
    };
    // The moves add up: 1, then 25, then 25 - 26 = -1 hours, so a clock put back gives a negative
    // span, not zero. The last step is 150 years of 365 days. In 64-bit nanoseconds that is about
    // 4.7e18 on top of a start near 1.8e18, still under the limit of 9.2e18, but a step twice as
    // long would overflow.
    for (const Step& s : {Step{1h, 1.0}, Step{24h, 25.0}, Step{-26h, -1.0} /* put back */,
                          Step{24h * 365 * 150, 150 * 365 * 24 - 1.0} /* far ahead */}) {
        fixture.clock().advance(s.move);
        EXPECT_NEAR(hours(clock().GetTimeSpanDifference_OfflineEarnings()), s.offlineHours, 1e-6);
    }
    // Storing and measuring at once gives nothing, whatever the zone.
    fixture.clock().setUtcOffset(9h);
    clock().SetDailyGiftLastTime();
    EXPECT_EQ(clock().GetTimeSpanDifference_DailyGift().count(), 0);
    // An hour is 36,000,000,000 ticks, so the stored offset is nine of them.
    EXPECT_EQ(clock().currentDate_DailyGift.offsetTicks, 9 * 36'000'000'000LL);
}

TEST_F(RewardClockTest, AnAbsentMomentMeasuresNothingAndIsNotWritten) {
    // A missing moment differs from a damaged one: it measures as zero and stays missing, while a
    // damaged one is replaced by the current time.
    store.deleteKey(DateController::kDailyGiftKey);
    fixture.clock().advance(30h);
    EXPECT_EQ(clock().GetTimeSpanDifference_DailyGift().count(), 0);
    EXPECT_FALSE(store.hasKey(DateController::kDailyGiftKey));
}

TEST_F(RewardClockTest, ADamagedMomentCountsFromNowAndIsRewritten) {
    for (const char* damaged : {"yesterday", "", "-12x"}) {
        store.setString(DateController::kOfflineEarningsKey, damaged);
        fixture.clock().advance(2h);
        testing_support::LogCapture log;
        EXPECT_EQ(clock().GetTimeSpanDifference_OfflineEarnings().count(), 0) << damaged;
        EXPECT_TRUE(log.contains(std::string("the stored moment OfflineEarningsLastTime='") + damaged +
                                 "' is not a moment: counting from now"));
        fixture.clock().advance(3h);
        // The count starts at the moment the damage was found, so the result is 3 hours and not
        // the 5 since the bad text was stored.
        EXPECT_NEAR(hours(clock().GetTimeSpanDifference_OfflineEarnings()), 3.0, 1e-6) << damaged;
    }
}

TEST_F(RewardClockTest, TheMeasurementLogsBothMomentsAndTheSpan) {
    fixture.clock().advance(90min);
    testing_support::LogCapture log;
    clock().GetTimeSpanDifference_OfflineEarnings();
    EXPECT_TRUE(log.contains("oldDate: 2026-06-01 12:00:00:::CurrentDate offile=2026-06-01 13:30:00"));
    // One span of 90 minutes in four forms: 01:30:00, 5400 seconds, 90 minutes and 1.5 hours.
    EXPECT_TRUE(log.contains("Difference: 01:30:00:::TotalSeconds=5400:::TotalMinutes=90::Hours=1.5"));
}

class DailyGiftTest : public testing::Test {
protected:
    DailyGiftTest() : fixture({"scenes/game/DailyGiftPage.json"}) { StaticVariables::StoreCoins(0); }
    DailyGiftPage& page() { return *DailyGiftPage::Instance; }
    RewardsFixture fixture;
};

TEST_F(DailyGiftTest, OpeningRecordsTheMomentAndEveryOpeningOffersAThousand) {
    fixture.clock().advance(30h);
    page().CoinsCount = 5;
    page().Open();
    // Opening overwrites the 5 set by hand, so an amount left from before is not offered.
    EXPECT_EQ(page().CoinsCount, 1000);
    EXPECT_EQ(DateController::Instance->GetTimeSpanDifference_DailyGift().count(), 0);
    EXPECT_FALSE(page().CoinEffect->activeSelf());
}

TEST_F(DailyGiftTest, AClaimPaysOnceShowsTheCoinsAndClosesAfterAMoment) {
    struct Case {
        const char* how;
        int paid;
    };
    // A video closed early still pays the plain 1000 here, and a watched one pays twice that.
    for (const Case& c : {Case{"plain", 1000}, Case{"watched", 2000}, Case{"closed early", 1000}}) {
        StaticVariables::StoreCoins(0);
        page().Open();
        if (std::string(c.how) == "plain") {
            page().ClaimBtnClick();
        } else {
            page().ClaimVideoBtnClick();
            ASSERT_TRUE(fixture.endVideo(std::string(c.how) == "watched"));
        }
        page().ClaimBtnClick();  // a second tap pays nothing more
        EXPECT_EQ(fixture.coins(), c.paid) << c.how;
        EXPECT_TRUE(page().CoinEffect->activeSelf());
        // At 1.4 seconds the page is still up to show the coins, and at 1.6 it has gone.
        fixture.world().seconds(1.4);
        EXPECT_TRUE(page().gameObject().activeSelf());
        fixture.world().seconds(0.2);
        EXPECT_FALSE(page().gameObject().activeSelf()) << c.how;
    }
}

TEST_F(DailyGiftTest, WithNoVideoThePageStaysWithBothClaims) {
    page().Open();
    page().ClaimVideoBtnClick();
    // No video is ended here. After three seconds the page has to be back with both buttons at
    // full scale and nothing paid.
    fixture.world().seconds(3.0);
    EXPECT_TRUE(page().gameObject().activeSelf());
    EXPECT_EQ(fixture.coins(), 0);
    EXPECT_EQ(page().Claim->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(page().ClaimDouble->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
