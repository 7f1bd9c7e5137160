#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A set of pair keys (never 0) with open addressing; clearing keeps the memory, so after the
// first steps it allocates nothing.
class PairSet {
public:
    bool contains(uint64_t key) const {
        if (slots_.empty()) return false;
        for (size_t i = slotOf(key);; i = (i + 1) & mask_) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }
    // True if the key was not in the set yet.
    bool insert(uint64_t key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = slotOf(key);; i = (i + 1) & mask_) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++count_;
                return true;
            }
        }
    }
    void clear() {
        if (count_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), 0);
        count_ = 0;
    }
    size_t size() const { return count_; }

private:
    size_t slotOf(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    }
    void grow() {
        std::vector<uint64_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (uint64_t key : old)
            if (key) insert(key);
    }

    std::vector<uint64_t> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

// Tells which pairs of colliders started touching in this step. Each step, every pair the physics
// reports as near is offered with whether its shapes really overlap; a pair counts as touching
// once it overlaps and stays so while the physics keeps reporting it, so a resting contact that
// flickers around zero depth is told once, not every few steps.
class PairTracker {
public:
    static uint64_t key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }

    void begin() { next_.clear(); }
    // True the first time a pair that was not touching is offered overlapping: a new contact.
    // A pair may be offered several times in a step (once per contact point).
    bool offer(uint64_t pairKey, bool overlapping) {
        if (touching_.contains(pairKey)) {
            next_.insert(pairKey);
            return false;
        }
        return overlapping && next_.insert(pairKey);
    }
    void finish() { std::swap(touching_, next_); }
    size_t touchingCount() const { return touching_.size(); }

private:
    PairSet touching_;
    PairSet next_;
};

}  // namespace engine
