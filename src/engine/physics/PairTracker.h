#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// Tells which pairs of colliders started touching in this step. Each step, every pair the physics
// reports as near gets offered with whether its shapes really overlap; a pair counts as touching
// once it overlaps and stays so while the physics keeps reporting it, so a resting contact that
// flickers around zero depth is told once, not every few steps.
//
// The buffers keep their capacity: after the first steps a step allocates nothing.
template <class Payload>
class PairTracker {
public:
    static uint64_t key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }

    void begin() { offered_.clear(); }
    void offer(uint64_t pairKey, bool overlapping, const Payload& payload) {
        offered_.push_back({pairKey, overlapping, payload});
    }

    // Ends the step: appends the pairs that are new since the last step to `entered`.
    void finish(std::vector<Payload>& entered) {
        std::sort(offered_.begin(), offered_.end(),
                  [](const Offer& a, const Offer& b) { return a.key < b.key; });
        next_.clear();
        size_t previous = 0;
        for (size_t i = 0; i < offered_.size();) {
            const uint64_t k = offered_[i].key;
            // A pair may be offered several times (several contact points); it overlaps if any does.
            size_t first = i, overlapping = SIZE_MAX;
            for (; i < offered_.size() && offered_[i].key == k; ++i)
                if (overlapping == SIZE_MAX && offered_[i].overlapping) overlapping = i;
            while (previous < touching_.size() && touching_[previous] < k) ++previous;
            const bool was = previous < touching_.size() && touching_[previous] == k;
            if (!was && overlapping == SIZE_MAX) continue;
            next_.push_back(k);
            if (!was) entered.push_back(offered_[overlapping == SIZE_MAX ? first : overlapping].payload);
        }
        touching_.swap(next_);
    }

    size_t touchingCount() const { return touching_.size(); }
    void clear() {
        offered_.clear();
        touching_.clear();
    }

private:
    struct Offer {
        uint64_t key;
        bool overlapping;
        Payload payload;
    };
    std::vector<Offer> offered_;
    std::vector<uint64_t> touching_;  // sorted
    std::vector<uint64_t> next_;
};

}  // namespace engine
