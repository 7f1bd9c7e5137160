#pragma once

#include <chrono>
#include <memory>

namespace platform {

// The device's calendar clock, as opposed to the game's frame clock: what timed rewards and
// notifications measure absences with. The player can set it, so it may jump either way.
class WallClock {
public:
    using time_point = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;
    virtual time_point now() const = 0;
    // The local time zone's offset from UTC in force at `moment` (daylight saving included).
    virtual std::chrono::seconds utcOffset(time_point moment) const = 0;
};

// The system clock and the system's time zone (TZ, /etc/localtime).
class SystemWallClock final : public WallClock {
public:
    time_point now() const override;
    std::chrono::seconds utcOffset(time_point moment) const override;
};

// The system clock moved by a fixed amount: the device clock as a player who set it ahead (or
// back) would have it, for trying timed rewards by hand.
class ShiftedWallClock final : public WallClock {
public:
    explicit ShiftedWallClock(std::chrono::system_clock::duration shift) : shift_(shift) {}
    time_point now() const override { return system_.now() + shift_; }
    std::chrono::seconds utcOffset(time_point moment) const override { return system_.utcOffset(moment); }

private:
    SystemWallClock system_;
    std::chrono::system_clock::duration shift_;
};

// A clock that stands still until it is set or moved (tests, and trying absences by hand).
class SettableWallClock final : public WallClock {
public:
    explicit SettableWallClock(time_point start = std::chrono::system_clock::now()) : now_(start) {}
    time_point now() const override { return now_; }
    std::chrono::seconds utcOffset(time_point) const override { return offset_; }

    void set(time_point moment) { now_ = moment; }
    void advance(std::chrono::system_clock::duration by) { now_ += by; }
    void setUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    time_point now_;
    std::chrono::seconds offset_{0};
};

WallClock& wallClock();
// Replaces the clock (tests); null restores the system clock. Returns the previous one.
std::unique_ptr<WallClock> setWallClock(std::unique_ptr<WallClock> clock);

}  // namespace platform
