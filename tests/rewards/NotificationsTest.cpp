/*
 * Checks which reminders the game schedules when it starts and how the scheduler keeps them in the
 * key-value store. The fixture holds one store for the whole test, while each start() puts a new
 * scheduler and a new game around it, so what one start knows of the one before comes through the
 * store. That covers the handler's position and stop flag as well as the list of scheduled ids.
 * The clock is overridden, which lets due times be compared exactly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Prefs.h"
#include "platform/notifications/ScriptedNotificationScheduler.h"
#include "platform/store/MemoryStore.h"
#include "rewards/NotificationHandler.h"
#include "rewards/RewardsFixture.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ClockOverride;
using testing_support::RewardsFixture;

// The scheduler lives in its own test-held slot for the test, and sees the game's store.
class NotificationsTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the scheduler in the slot goes while the
    // store it was built on still exists.
    ~NotificationsTest() override { platform::setNotificationScheduler(nullptr); }

    // One start of the game with these texts and delays (none: the handler's own delays).
    void start(const std::vector<std::string>& texts, const std::vector<int>& delays = {}) {
        auto fresh = std::make_unique<platform::ScriptedNotificationScheduler>(store);
        // The pointer is kept before ownership moves to the slot. It is valid until the next
        // start() or the end of the test.
        scheduler = fresh.get();
        platform::setNotificationScheduler(std::move(fresh));
        nlohmann::json handler = {{"type", "NotificationHandler"}, {"Allnotificaiontexts", texts}};
        if (!delays.empty()) handler["AllTimervalueinhrs"] = delays;
        // The old game goes first; assigning alone would build the new one while the old one was
        // still alive. The new scheduler is already in the slot, ready for the handler when the
        // game starts.
        game.reset();
        game = std::make_unique<RewardsFixture>(std::vector<std::string>{}, &store, handler.dump());
    }
    std::vector<int> delaysInHours() {
        std::vector<int> hours;
        const auto now = platform::wallClock().now();
        for (const auto& n : scheduler->scheduled())
            hours.push_back(static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(n.due - now).count()));
        return hours;
    }
    static std::vector<std::string> texts(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("text " + std::to_string(i + 1));
        return out;
    }

    ClockOverride clock;
    platform::MemoryStore store;
    platform::ScriptedNotificationScheduler* scheduler = nullptr;
    // Declared last and so destroyed first, before the store and the clock that it uses.
    std::unique_ptr<RewardsFixture> game;
};

TEST_F(NotificationsTest, EachStartReplacesTheScheduleCountedFromThatStart) {
    start(texts(14));
    // One reminder a day for each of the 14 texts, the last after 14 * 24 = 336 hours.
    const std::vector<int> days = {24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264, 288, 312, 336};
    EXPECT_EQ(delaysInHours(), days);
    const auto first = scheduler->scheduled();
    EXPECT_EQ(first.front().title, "Pinflow");
    EXPECT_EQ(first.front().message, " text 1");
    EXPECT_EQ(first.back().message, " text 14");
    EXPECT_EQ(first.front().callbackData, "General");
    // The position counts the texts used so far; with all 14 scheduled it stands at the end and
    // the stop flag is set.
    EXPECT_EQ(store.getInt("Notificationtimerindex", 0), 14);
    EXPECT_EQ(store.getInt("Stopnotification", 0), 1);

    clock.clock().advance(1h);
    start(texts(14));
    EXPECT_EQ(delaysInHours(), days);  // each one an hour later than before
    EXPECT_EQ(scheduler->scheduled().back().due - first.back().due, std::chrono::system_clock::duration(1h));
    // This scheduler is new and has scheduled none of the earlier 14 itself, so it can withdraw
    // them only by the ids kept in the store. Both counts belong to this start alone.
    EXPECT_EQ(scheduler->withdrawn.size(), 14u);
    EXPECT_EQ(scheduler->delivered.size(), 14u);
}

// The ids are drawn from the run's seeded source: the same seed gives the same ids, so a replayed
// run schedules what the recorded one did.
TEST_F(NotificationsTest, TheSameSeedSchedulesUnderTheSameIds) {
    const auto ids = [this] {
        std::vector<int> out;
        for (const auto& n : scheduler->scheduled()) out.push_back(n.id);
        return out;
    };
    start(texts(3));
    const std::vector<int> first = ids();
    ASSERT_EQ(first.size(), 3u);
    // Without this check, a source that always gave the same id would pass the comparison below.
    EXPECT_NE(first[0], first[1]);
    start(texts(3));
    EXPECT_EQ(ids(), first);
}

TEST_F(NotificationsTest, OddConfigurationsScheduleWhatTheirTextsAndDelaysAllow) {
    struct Case {
        const char* what;
        int texts;
        std::vector<int> delays;
        int position, stop;     // stored before the start
        size_t scheduled;       // by this start
        int positionAfter, stopAfter;
    };
    // Two delays let only two of three texts through, and since a text is left over the stop flag
    // stays 0; a later start at position 2 finds no delay and schedules nothing. Position 5 lies
    // past both texts and stays put. With the stop flag set, the walk begins again at 0, schedules
    // both texts and ends at 2 with the flag set.
    for (const Case& c : {Case{"no texts", 0, {}, 0, 0, 0, 0, 0},
                          Case{"more texts than delays, first start", 3, {1, 2}, 0, 0, 2, 2, 0},
                          Case{"more texts than delays, later start", 3, {1, 2}, 2, 0, 0, 2, 0},
                          Case{"position past the last text", 2, {}, 5, 0, 0, 5, 0},
                          Case{"a finished walk starts again", 2, {}, 2, 1, 2, 2, 1}}) {
        store.setInt("Notificationtimerindex", c.position);
        store.setInt("Stopnotification", c.stop);
        // Something scheduled by an earlier start, cancelled whatever happens next.
        platform::ScriptedNotificationScheduler earlier(store);
        platform::LocalNotification old;
        old.id = 77;
        old.delay = 5h;
        earlier.schedule(old);
        start(texts(c.texts), c.delays);
        EXPECT_EQ(scheduler->scheduled().size(), c.scheduled) << c.what;
        EXPECT_EQ(scheduler->withdrawn, std::vector<int>{77}) << c.what;
        // The default -1 is not expected in any case, so a key that has gone missing cannot pass
        // for a stored 0.
        EXPECT_EQ(store.getInt("Notificationtimerindex", -1), c.positionAfter) << c.what;
        EXPECT_EQ(store.getInt("Stopnotification", -1), c.stopAfter) << c.what;
        // Empties the schedule in the store; otherwise the next case would withdraw this case's
        // ids along with 77.
        scheduler->cancelAll();
    }
}

TEST(NotificationScheduleTest, TheScheduleIsKeptInTheStoreUnderItsIdsAndSurvivesDamage) {
    ClockOverride clock;
    platform::MemoryStore store;
    platform::ScriptedNotificationScheduler scheduler(store);
    // 2147483646 is one below the largest 32-bit int, and 0 is an id like any other. Id 0 is due
    // first but scheduled last, which shows that the list keeps the order of scheduling, not of
    // due times.
    for (int id : {5, 2147483646, 0}) {
        platform::LocalNotification n;
        n.id = id;
        n.delay = std::chrono::hours(id == 0 ? 1 : 2);
        n.title = "Pinflow";
        n.message = " come back";
        scheduler.schedule(n);
    }
    EXPECT_EQ(store.getString(platform::NotificationScheduler::kScheduledKey, ""), "5|2147483646|0");
    // A second schedule under one id replaces the first.
    platform::LocalNotification again;
    again.id = 5;
    again.delay = 3h;
    scheduler.schedule(again);
    // The replaced id moves to the end of the list, and its first reminder is withdrawn rather
    // than left to appear as well.
    EXPECT_EQ(store.getString(platform::NotificationScheduler::kScheduledKey, ""), "2147483646|0|5");
    EXPECT_EQ(scheduler.withdrawn, std::vector<int>{5});

    // Another reader of the same store (the command that lists them) sees the same schedule.
    platform::NotificationScheduler reader(store);
    ASSERT_EQ(reader.scheduled().size(), 3u);
    EXPECT_TRUE(reader.scheduled()[0].handedToDesktop);
    EXPECT_TRUE(reader.remove(0));
    // remove tells whether the id was scheduled, so a second call for the same id gives false.
    EXPECT_FALSE(reader.remove(0));

    store.setString(platform::NotificationScheduler::kScheduledKey, "2147483646|x||5|99");
    // "x" and the empty part are no numbers, and 99 has nothing stored under it. What remains is
    // 2147483646 and 5.
    EXPECT_EQ(reader.scheduled().size(), 2u);  // the damaged and unknown ids are skipped
    scheduler.cancelAll();
    EXPECT_EQ(store.getString(platform::NotificationScheduler::kScheduledKey, "?"), "");
    EXPECT_TRUE(reader.scheduled().empty());
    // The details kept under each id go too, not just the list of ids.
    EXPECT_FALSE(store.hasKey("NotificationHelper.5.Message"));
}

}  // namespace
