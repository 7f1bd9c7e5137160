#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class WallClock;
}

// Moments as the reward clock stores them: a signed 64-bit number whose low 62 bits count
// 100-nanosecond ticks of UTC since 0001-01-01 00:00:00, with bit 63 set (and bit 62 clear) to
// mark a local time. The stored text is its decimal form, so it is always negative.
namespace packed_time {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last tick of 9999-12-31.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// A local date and time: the instant in UTC and the zone's offset in force at that instant.
struct LocalDateTime {
    int64_t utcTicks = 0;
    int64_t offsetTicks = 0;

    int64_t localTicks() const { return utcTicks + offsetTicks; }
    // "yyyy-MM-dd HH:mm:ss" in local time.
    std::string toString() const;
};

LocalDateTime now(const platform::WallClock& clock);
LocalDateTime fromUtcTicks(int64_t utcTicks, const platform::WallClock& clock);

int64_t pack(const LocalDateTime& moment);
// The moment of a packed value, read back in the clock's zone; nothing for a value that names
// no moment.
std::optional<LocalDateTime> unpack(int64_t packed, const platform::WallClock& clock);
// The decimal text of a packed value; nothing for anything else.
std::optional<LocalDateTime> parse(std::string_view text, const platform::WallClock& clock);

// The wall-clock difference of two local times.
inline Ticks difference(const LocalDateTime& later, const LocalDateTime& earlier) {
    return Ticks(later.localTicks() - earlier.localTicks());
}
// "[-][d.]hh:mm:ss" with the fraction of a second when there is one.
std::string spanText(Ticks span);

}  // namespace packed_time
