#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// The same numbers on every machine, unlike the standard distributions.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    // -1..1
    double next();
    // lo..hi
    double between(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

private:
    uint32_t state_;
};

// A buffer of a fixed length. In a loop buffer sound that runs past the end comes in again at
// the start, so a tail rings on into the next round and the loop has no seam.
class Track {
public:
    Track(double seconds, bool loop);
    size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(size()) / kRate; }
    // Adds `voice(t)` for t in 0..duration seconds, starting at `start` seconds.
    void add(double start, double duration, const std::function<double(double)>& voice);
    // Scales to the given peak.
    void normalize(double peak);
    // Fades the first and last `seconds` (for one-shot sounds that must start and end at rest).
    void fadeEdges(double seconds);
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
    bool loop_;
};

// An attack-then-exponential-decay envelope.
double pluck(double t, double attack, double decayRate);
// Attack, hold at 1 until `length`, then release.
double gate(double t, double attack, double length, double release);

// A mallet tone: the fundamental with a quickly dying bright overtone.
double mallet(double t, double hz, double decayRate);
// A soft organ-like tone for chords.
double pad(double t, double hz);

// In-place one-pole low-pass with its state carried round the buffer, so a looped noise bed has
// no click at the seam.
void lowPassLooped(std::vector<float>& samples, double cutoffHz);

}  // namespace soundgen
