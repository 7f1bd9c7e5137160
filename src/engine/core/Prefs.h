/*
 * Free functions that pass each call on to the key-value store of the engine that is current at
 * that moment; no store reference is kept here, so Engine::current() has to be usable whenever one
 * of them runs.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace engine::prefs {

// The running game's persisted key-value store.
inline platform::KeyValueStore& store() { return Engine::current().store(); }
inline int getInt(std::string_view key, int fallback) { return store().getInt(key, fallback); }
inline void setInt(std::string_view key, int value) { store().setInt(key, value); }
inline std::string getString(std::string_view key, std::string_view fallback) {
    return store().getString(key, fallback);
}
inline void setString(std::string_view key, std::string_view value) { store().setString(key, value); }
inline bool hasKey(std::string_view key) { return store().hasKey(key); }

}  // namespace engine::prefs
