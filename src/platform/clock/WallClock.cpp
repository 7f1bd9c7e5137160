/*
 * Holds the one process-wide wall clock and reads the system's time and zone. The holder is a
 * function-local static, so it exists from its first use and is never left null.
 */
#include "platform/clock/WallClock.h"

#include <ctime>

namespace platform {
namespace {

std::unique_ptr<WallClock>& current() {
    static std::unique_ptr<WallClock> clock = std::make_unique<SystemWallClock>();
    return clock;
}

}  // namespace

WallClock::time_point SystemWallClock::now() const { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemWallClock::utcOffset(time_point moment) const {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    // A moment that cannot be converted is treated as UTC.
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    // Seconds east of UTC, so one hour ahead gives 3600.
    return std::chrono::seconds(local.tm_gmtoff);
}

WallClock& wallClock() { return *current(); }

// A reference from wallClock() dies with its clock, so keep the returned pointer or fetch the
// reference again.
std::unique_ptr<WallClock> setWallClock(std::unique_ptr<WallClock> clock) {
    std::unique_ptr<WallClock> previous = std::move(current());
    current() = clock ? std::move(clock) : std::make_unique<SystemWallClock>();
    return previous;
}

}  // namespace platform
