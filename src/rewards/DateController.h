#pragma once

#include "engine/core/Component.h"
#include "rewards/PackedDateTime.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// The clock of the timed rewards: the last grant of offline earnings and the last showing of
// the daily gift, kept in the store, and the time that has passed since either.
class DateController : public engine::Component {
public:
    static DateController* Instance;
    static constexpr const char* kOfflineEarningsKey = "OfflineEarningsLastTime";
    static constexpr const char* kDailyGiftKey = "DailyGiftLastTime";

    packed_time::LocalDateTime currentDate_OfflineEarnings;
    packed_time::LocalDateTime currentDate_DailyGift;

    void SetOfflineEarningLastTime();
    void SetDailyGiftLastTime();
    // Now minus the stored moment: negative when the device clock was put back. A stored text
    // that names no moment is logged and replaced by now, which reads as no time at all.
    packed_time::Ticks GetTimeSpanDifference_OfflineEarnings();
    packed_time::Ticks GetTimeSpanDifference_DailyGift();

    ~DateController() override;
    static void describe(engine::SchemaBuilder<DateController>& s);
    void onCreate() override;
    void onStart() override;

private:
    packed_time::Ticks measure(const char* key, const char* nowLabel, packed_time::LocalDateTime& current);
};

// Whole-and-fractional totals of a span, as the log and the pages want them.
double totalHours(packed_time::Ticks span);
