/*
 * Keeps the values in an ordered map whose entries hold either an integer or a string. Reads check
 * the type held, and writes replace the value and its type together.
 */
#include "platform/store/MemoryStore.h"

namespace platform {

int32_t MemoryStore::getInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : fallback;
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void MemoryStore::setInt(std::string_view key, int32_t value) {
    // A string under the same key is replaced, not kept beside the number.
    values_.insert_or_assign(std::string(key), value);
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::hasKey(std::string_view key) const { return values_.contains(key); }

void MemoryStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

int32_t MemoryStore::addInt(std::string_view key, int32_t delta, int32_t fallback) {
    // A key that holds a string counts from the fallback, and the sum then replaces the string.
    const int32_t value = saturatingAdd(getInt(key, fallback), delta);
    setInt(key, value);
    return value;
}

std::vector<std::string> MemoryStore::keysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    // The map is sorted, so the matching keys stand side by side and the first mismatch ends the
    // search.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

}  // namespace platform
