#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Headless runs advance it by a fixed step; a window advances it by the real
// time between frames (capped, so a stall does not turn into a jump).
class Clock {
public:
    static constexpr float kMaxFrameTime = 0.1f;

    void beginFrame(float deltaSeconds) {
        delta_ = deltaSeconds > kMaxFrameTime ? kMaxFrameTime : deltaSeconds;
        time_ += delta_;
        ++frame_;
    }

    // Seconds taken by the current frame.
    float deltaTime() const { return delta_; }
    // Game time in seconds since start, at the start of the current frame.
    double time() const { return time_; }
    uint64_t frameCount() const { return frame_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float seconds) { fixedDelta_ = seconds; }

private:
    float delta_ = 0.0f;
    double time_ = 0.0;
    uint64_t frame_ = 0;
    float fixedDelta_ = 1.0f / 60.0f;
};

}  // namespace engine
