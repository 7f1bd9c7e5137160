#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace platform {

// A store that lives only as long as the object: for tests and for checks that must not touch
// the player's progress.
class MemoryStore final : public KeyValueStore {
public:
    int32_t getInt(std::string_view key, int32_t fallback) const override;
    std::string getString(std::string_view key, std::string_view fallback) const override;
    void setInt(std::string_view key, int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    int32_t addInt(std::string_view key, int32_t delta, int32_t fallback) override;
    std::vector<std::string> keysStartingWith(std::string_view prefix) const override;

private:
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values_;
};

}  // namespace platform
