/*
 * Builds sound as float samples at kRate. Track::add mixes a function of time into a buffer, and
 * the envelopes and tones below are building blocks for such functions. Nothing limits the level
 * while voices pile up, so normalize belongs after the last add.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Xorshift never leads from a nonzero state to zero, which is why the constructor turns seed 0
// into 1. The largest state, 4294967295, gives exactly 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

Track::Track(double seconds, bool loop)
    : samples_(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), loop_(loop) {}

void Track::add(double start, double duration, const std::function<double(double)>& voice) {
    const auto first = static_cast<long>(std::lround(start * kRate));
    const auto count = static_cast<long>(std::lround(duration * kRate));
    const auto n = static_cast<long>(samples_.size());
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (loop_) {
            at %= n;
        } else if (at >= n) {
            break;
        }
        // Samples sum, so voices may overlap; t counts from the voice's own start, not the
        // track's.
        samples_[static_cast<size_t>(at)] +=
            static_cast<float>(voice(static_cast<double>(i) / kRate));
    }
}

void Track::normalize(double peak) {
    float top = 0.0f;
    for (float s : samples_) top = std::max(top, std::abs(s));
    // A silent or empty buffer has no peak to divide by.
    if (top <= 0.0f) return;
    const auto scale = static_cast<float>(peak / top);
    for (float& s : samples_) s *= scale;
}

void Track::fadeEdges(double seconds) {
    // Capped at half the buffer so the two ramps never overlap: 0.01 s gives 220 samples at each
    // end.
    const size_t n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const auto g = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

double pluck(double t, double attack, double decayRate) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * decayRate);
}

double gate(double t, double attack, double length, double release) {
    if (t < attack) return t / attack;
    if (t < length) return 1.0;
    // With length 1 and release 0.5, t = 1.25 gives 0.5; the clamp holds silence after 1.5.
    return std::max(0.0, 1.0 - (t - length) / release);
}

double mallet(double t, double hz, double decayRate) {
    const double body = std::sin(2.0 * kPi * hz * t) * pluck(t, 0.004, decayRate);
    const double shine =
        0.25 * std::sin(2.0 * kPi * hz * 4.0 * t) * pluck(t, 0.002, decayRate * 4.0);
    return body + shine;
}

double pad(double t, double hz) {
    const double w = 2.0 * kPi * hz * t;
    // A slow shimmer keeps held chords from sounding static.
    const double shimmer = 1.0 + 0.15 * std::sin(2.0 * kPi * 3.0 * t);
    return (std::sin(w) + 0.3 * std::sin(2.0 * w) + 0.1 * std::sin(3.0 * w)) * shimmer;
}

void lowPassLooped(std::vector<float>& samples, double cutoffHz) {
    // Share of the gap to the input closed per sample: a 1000 Hz cutoff gives about 0.25.
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    double y = 0.0;
    // The first round only settles the filter; the second writes the result.
    for (int round = 0; round < 2; ++round)
        for (float& s : samples) {
            y += a * (s - y);
            if (round == 1) s = static_cast<float>(y);
        }
}

}  // namespace soundgen
