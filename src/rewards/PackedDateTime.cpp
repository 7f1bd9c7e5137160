/*
 * Converts between instants and the packed 64-bit numbers saved for them, and formats dates and
 * spans as text. fromUtcTicks pairs an instant with the zone offset the clock gives for it; now
 * and unpack build on it, and parse goes through unpack. Only the UTC instant is packed, so a
 * value read back in another zone shows that zone's local time.
 */
#include "rewards/PackedDateTime.h"

#include <charconv>
#include <cstdio>

#include "platform/clock/WallClock.h"

namespace packed_time {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kLocalKind = 1ULL << 63;
constexpr uint64_t kUtcKind = 1ULL << 62;
// The low 62 bits are enough for kMaxTicks: about 3.16e18 against 4.61e18.
constexpr uint64_t kTicksMask = kUtcKind - 1;

int64_t offsetAt(int64_t utcTicks, const platform::WallClock& clock) {
    // Moments the system clock cannot hold take the zone's offset of now.
    const int64_t unixSeconds = (utcTicks - kUnixEpochTicks) / kTicksPerSecond;
    // A system_clock that counts nanoseconds in 64 bits ends near 9.22e9 seconds; this bound stays
    // below that, so the conversion cannot overflow.
    constexpr int64_t kSystemClockSeconds = 9'000'000'000LL;  // about the year 2255
    const auto at = unixSeconds > -kSystemClockSeconds && unixSeconds < kSystemClockSeconds
                        ? std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds))
                        : clock.now();
    return clock.utcOffset(at).count() * kTicksPerSecond;
}

}  // namespace

LocalDateTime fromUtcTicks(int64_t utcTicks, const platform::WallClock& clock) {
    return {utcTicks, offsetAt(utcTicks, clock)};
}

LocalDateTime now(const platform::WallClock& clock) {
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(clock.now().time_since_epoch());
    return fromUtcTicks(kUnixEpochTicks + sinceEpoch.count(), clock);
}

int64_t pack(const LocalDateTime& moment) {
    return static_cast<int64_t>((static_cast<uint64_t>(moment.utcTicks) & kTicksMask) | kLocalKind);
}

std::optional<LocalDateTime> unpack(int64_t packed, const platform::WallClock& clock) {
    const auto bits = static_cast<uint64_t>(packed);
    const auto ticks = static_cast<int64_t>(bits & kTicksMask);
    // 62 bits can hold counts past the year 9999, and those are refused.
    if (ticks > kMaxTicks) return std::nullopt;
    if (bits & (kLocalKind | kUtcKind)) return fromUtcTicks(ticks, clock);
    // A moment of no stated kind is taken as a local time.
    LocalDateTime local = fromUtcTicks(ticks, clock);
    // The stored ticks are already local, so the offset comes off to get UTC: 12:00 in a zone two
    // hours ahead becomes 10:00 UTC, and localTicks() gives 12:00 again.
    local.utcTicks = ticks - local.offsetTicks;
    return local;
}

std::optional<LocalDateTime> parse(std::string_view text, const platform::WallClock& clock) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: a trailing character, a leading space or a value beyond
    // 64 bits gives nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return unpack(value, clock);
}

std::string LocalDateTime::toString() const {
    using namespace std::chrono;
    // Division rounds toward zero, so a negative remainder takes off one second more: one tick
    // before 1970 gives second -1, hence 1969-12-31 23:59:59 and not 1970-01-01 00:00:00.
    const int64_t seconds = (localTicks() - kUnixEpochTicks) / kTicksPerSecond -
                            ((localTicks() - kUnixEpochTicks) % kTicksPerSecond < 0 ? 1 : 0);
    const auto day = floor<days>(sys_seconds(std::chrono::seconds(seconds)));
    const year_month_day date(day);
    const int64_t secondOfDay = seconds - duration_cast<std::chrono::seconds>(day.time_since_epoch()).count();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return text;
}

std::string spanText(Ticks span) {
    const bool negative = span.count() < 0;
    // Negating as unsigned also works for the lowest int64_t, which has no positive counterpart.
    const uint64_t ticks = negative ? 0 - static_cast<uint64_t>(span.count()) : static_cast<uint64_t>(span.count());
    const uint64_t totalSeconds = ticks / kTicksPerSecond;
    const uint64_t fraction = ticks % kTicksPerSecond;
    const uint64_t dayCount = totalSeconds / 86400;
    char text[64];
    int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    // Here n is where the next part starts. Minus 1 day 2 h 3 min 4.5 s gives
    // "-1.02:03:04.5000000"; below one day this part is left out.
    if (dayCount) n += std::snprintf(text + n, sizeof text - n, "%llu.", static_cast<unsigned long long>(dayCount));
    n += std::snprintf(text + n, sizeof text - n, "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(totalSeconds / 3600 % 24),
                       static_cast<unsigned long long>(totalSeconds / 60 % 60),
                       static_cast<unsigned long long>(totalSeconds % 60));
    if (fraction) std::snprintf(text + n, sizeof text - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return text;
}

}  // namespace packed_time
