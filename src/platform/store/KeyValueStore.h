#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Persisted key-value store: string keys holding either a 32-bit integer or a string.
// A read names the value returned when the key is absent or holds the other type.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int32_t getInt(std::string_view key, int32_t fallback) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // Adds `delta` to an integer in one step (the key's value, or `fallback` when it holds none),
    // saturating at the 32-bit limits, and returns the new value. Two games on one store never
    // lose each other's increments.
    virtual int32_t addInt(std::string_view key, int32_t delta, int32_t fallback) = 0;
    // Every key that begins with `prefix`, in order.
    virtual std::vector<std::string> keysStartingWith(std::string_view prefix) const = 0;

    // Writes between beginBatch() and the matching endBatch() reach the disk together, as one
    // commit; reads see them at once. Batches nest; a store without a disk ignores them.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // Called with a reason when a write could not be stored, so the game can tell the player
    // whatever the log switch says. One handler; an empty one removes it.
    void onWriteFailure(std::function<void(const std::string& reason)> handler) {
        writeFailure_ = std::move(handler);
    }

protected:
    void reportWriteFailure(const std::string& reason) const {
        if (writeFailure_) writeFailure_(reason);
    }

private:
    std::function<void(const std::string&)> writeFailure_;
};

// Holds the writes of a scope in one batch.
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
    ~StoreBatch() { store_.endBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& store_;
};

// a + b held within the 32-bit range.
inline int32_t saturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

}  // namespace platform
