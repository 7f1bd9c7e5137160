#pragma once

#include <cstdint>

namespace engine {

// The run's random source. Everything in the game that draws at random draws from the running
// engine's one source, so the same seed and the same input give the same run, on any machine
// (the numbers are made here, not by a library's distributions, which differ between them).
class Random {
public:
    static constexpr uint64_t kDefaultSeed = 1;

    explicit Random(uint64_t seed = kDefaultSeed) { setSeed(seed); }

    void setSeed(uint64_t seed) {
        seed_ = seed;
        state_ = seed;
    }
    uint64_t seed() const { return seed_; }
    // Where the sequence stands: a replay takes it at a level's set-up and goes on from there.
    uint64_t state() const { return state_; }
    void restore(uint64_t state) { state_ = state; }

    // 64 fresh bits (splitmix64: small, fast and well mixed from any seed, 0 included).
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float value() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // In [min, max).
    float range(float min, float max) { return min + (max - min) * value(); }
    // In [min, max], both ends included.
    int range(int min, int max) {
        if (max <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
        return static_cast<int>(min + static_cast<int64_t>(next() % span));
    }

private:
    uint64_t seed_ = kDefaultSeed;
    uint64_t state_ = kDefaultSeed;
};

}  // namespace engine
