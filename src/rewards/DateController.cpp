/*
 * Keeps the moments of two timed rewards in the preferences and measures the time since each. The
 * setters store the present local time as a packed number in decimal text; measure() reads it
 * back, subtracts it from now and logs the result. On the first start onStart stores both moments,
 * so counting begins there. Spans are in ticks of 100 nanoseconds.
 */
#include "rewards/DateController.h"

#include <cstdio>

#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "platform/clock/WallClock.h"
#include "platform/log/Log.h"

DateController* DateController::Instance = nullptr;

namespace {

void storeNow(const char* key) {
    const packed_time::LocalDateTime moment = packed_time::now(platform::wallClock());
    engine::prefs::setString(key, std::to_string(packed_time::pack(moment)));
}

std::string number(double value) {
    char text[48];
    // Seven significant digits: 5400 prints as "5400", 12345678 as "1.234568e+07".
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

}  // namespace

// 10,000,000 ticks a second times 3600 seconds; a span of 54,000,000,000 ticks is 1.5 hours.
double totalHours(packed_time::Ticks span) { return static_cast<double>(span.count()) / 36'000'000'000.0; }

DateController::~DateController() {
    if (Instance == this) Instance = nullptr;
}

void DateController::describe(engine::SchemaBuilder<DateController>& s) {
    s.method("SetOfflineEarningLastTime", &DateController::SetOfflineEarningLastTime)
        .method("SetDailyGiftLastTime", &DateController::SetDailyGiftLastTime);
}

void DateController::onCreate() { Instance = this; }

void DateController::onStart() {
    // This one key stands for both moments, since the first start writes them together.
    if (engine::prefs::hasKey(kOfflineEarningsKey)) {
        platform::log::info("---------------- Timings already saved");
        return;
    }
    platform::log::info("------------------- Saving timings for the first time");
    SetOfflineEarningLastTime();
    SetDailyGiftLastTime();
}

void DateController::SetOfflineEarningLastTime() { storeNow(kOfflineEarningsKey); }
void DateController::SetDailyGiftLastTime() { storeNow(kDailyGiftKey); }

packed_time::Ticks DateController::GetTimeSpanDifference_OfflineEarnings() {
    return measure(kOfflineEarningsKey, ":::CurrentDate offile=", currentDate_OfflineEarnings);
}

packed_time::Ticks DateController::GetTimeSpanDifference_DailyGift() {
    return measure(kDailyGiftKey, "::CurrentDate_Dailygift=", currentDate_DailyGift);
}

packed_time::Ticks DateController::measure(const char* key, const char* nowLabel,
                                           packed_time::LocalDateTime& current) {
    const platform::WallClock& clock = platform::wallClock();
    // The clock is read once, so the span, the log, the fallback text and the caller's current
    // date all rest on the same moment.
    const packed_time::LocalDateTime now = packed_time::now(clock);
    current = now;
    const std::string nowText = std::to_string(packed_time::pack(now));
    // A missing key reads as now, which gives no elapsed time; nothing is stored in that case.
    const std::string stored = engine::prefs::getString(key, nowText);
    // Starting from now makes the span zero when the stored text cannot be parsed.
    packed_time::LocalDateTime old = now;
    if (const auto parsed = packed_time::parse(stored, clock)) {
        old = *parsed;
    } else {
        // A damaged value would hold the reward back for ever; start counting again from now.
        platform::log::error(std::string("the stored moment ") + key + "='" + stored +
                             "' is not a moment: counting from now");
        engine::prefs::setString(key, nowText);
    }
    // The sign is kept, so callers must be ready for a negative span.
    const packed_time::Ticks span = packed_time::difference(now, old);
    platform::log::info("oldDate: " + old.toString() + nowLabel + now.toString());
    const double seconds = static_cast<double>(span.count()) / 10'000'000.0;
    platform::log::info("Difference: " + packed_time::spanText(span) + ":::TotalSeconds=" + number(seconds) +
                        ":::TotalMinutes=" + number(seconds / 60.0) + "::Hours=" + number(totalHours(span)));
    return span;
}
