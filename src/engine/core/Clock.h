#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Headless runs advance it by a fixed step; a window advances it by the real
// time between frames, capped at the maximum frame time: a frame that took longer counts as that
// long, so a machine too slow for the physics plays slower instead of running ever more fixed
// steps to catch up, each making the next frame slower still.
class Clock {
public:
    // Two fixed steps at 60 a second: the game keeps real time down to 30 frames a second.
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 30.0f;

    void beginFrame(float deltaSeconds) {
        delta_ = deltaSeconds > maximumDelta_ ? maximumDelta_ : deltaSeconds;
        time_ += delta_;
        runTime_ += delta_;
        ++frame_;
    }
    // A frame in which the game stands still (covered by a full-screen ad): its time counts for
    // the run but not for the game.
    void beginStillFrame(float deltaSeconds) {
        delta_ = 0.0f;
        runTime_ += deltaSeconds > maximumDelta_ ? maximumDelta_ : deltaSeconds;
        ++frame_;
    }

    // Seconds taken by the current frame.
    float deltaTime() const { return delta_; }
    // Game time in seconds since start, at the start of the current frame.
    double time() const { return time_; }
    // Seconds the run has gone, with the frames in which the game stood still: what a headless
    // run counts its length in, and a clock for what covers the game.
    double runTime() const { return runTime_; }
    uint64_t frameCount() const { return frame_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float seconds) { fixedDelta_ = seconds; }
    float maximumDeltaTime() const { return maximumDelta_; }
    void setMaximumDeltaTime(float seconds) { maximumDelta_ = seconds; }
    // The most fixed steps one frame runs: as many as fit in the maximum frame time, at least one.
    int maximumStepsPerFrame() const {
        const int steps = static_cast<int>(maximumDelta_ / fixedDelta_ + 0.001f);
        return steps > 1 ? steps : 1;
    }

private:
    float delta_ = 0.0f;
    double time_ = 0.0;
    double runTime_ = 0.0;
    uint64_t frame_ = 0;
    float fixedDelta_ = 1.0f / 60.0f;
    float maximumDelta_ = kDefaultMaximumDeltaTime;
};

}  // namespace engine
