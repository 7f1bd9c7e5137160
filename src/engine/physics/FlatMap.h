#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A hash map from non-zero keys (pointers, pair keys) to small values, in one array with linear
// probing: no allocation per entry and no pointer chasing, for maps that change every step.
// Erasing shifts the probe chain back, so no tombstones pile up.
template <class Key, class Value>
class FlatMap {
public:
    Value* find(Key key) {
        if (count_ == 0) return nullptr;
        for (size_t i = slotOf(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == Key{}) return nullptr;
        }
    }
    // The value for `key`, made with `Value{}` if it was not there; the flag says it was made.
    std::pair<Value*, bool> insert(Key key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = slotOf(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return {&slots_[i].value, false};
            if (slots_[i].key == Key{}) {
                slots_[i] = {key, Value{}};
                ++count_;
                return {&slots_[i].value, true};
            }
        }
    }
    bool erase(Key key) {
        if (count_ == 0) return false;
        size_t i = slotOf(key);
        while (slots_[i].key != key) {
            if (slots_[i].key == Key{}) return false;
            i = (i + 1) & mask_;
        }
        // Pull later entries of the chain into the gap when their home slot allows it.
        for (size_t j = (i + 1) & mask_; slots_[j].key != Key{}; j = (j + 1) & mask_) {
            const size_t home = slotOf(slots_[j].key);
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = {};
        --count_;
        return true;
    }
    size_t size() const { return count_; }

private:
    struct Slot {
        Key key{};
        Value value{};
    };
    size_t slotOf(Key key) const {
        return static_cast<size_t>((hashable(key) * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    }
    static uint64_t hashable(Key key) {
        if constexpr (std::is_pointer_v<Key>) return reinterpret_cast<uintptr_t>(key);
        else return static_cast<uint64_t>(key);
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.key != Key{}) *insert(s.key).first = s.value;
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace engine
